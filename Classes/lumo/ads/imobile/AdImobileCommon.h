#pragma once

// The i-mobile network as a whole: paused with the app and resumed with it.
class AdImobileCommon {
public:
    static void pause();
    static void resume();
};
