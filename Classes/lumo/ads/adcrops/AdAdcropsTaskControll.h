#pragma once

// The Adcrops network's background task, started and stopped with the app.
class AdAdcropsTaskControll {
public:
    static void startTask();
    static void stopTask();
};
