#pragma once

#include <cstdint>

namespace pelko {

// A use for the push preference, on the desktop only: when the game goes to the background with
// "Push" on and an arrival window open (as the store just saved says), a local notification is
// scheduled for the end of the window; it is cancelled when the game returns. The game itself
// schedules nothing, so the phone's host sees nothing new.
class DesktopPush {
public:
    // The tag of the notification (the only one the desktop schedules).
    static constexpr int kTag = 1;

    // After every frame and script command: notices the game entering or leaving the
    // background by its frame loop stopping and restarting.
    void update();

private:
    void enteredBackground();
    bool background_ = false;
    bool scheduled_ = false;
};

}  // namespace pelko
