/*
 * Turns flips of the director's animating state into one pending notification: update() ignores
 * calls where nothing changed, and enteredBackground() takes the delay from the settings store.
 */
#include "desktop/DesktopPush.h"

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/store/SettingsStore.h"
#include "lumo/notify/LocalNotification.h"

namespace pelko {

namespace {
constexpr const char* kMessage = "The food has run out: no more NEETs are coming.";
}  // namespace

void DesktopPush::update() {
    const bool background = !engine::Director::getInstance()->isAnimating();
    if (background == background_) return;
    background_ = background;
    if (background) {
        enteredBackground();
    } else if (scheduled_) {
        // Reached only if the last stay in the background did schedule something; one that
        // scheduled nothing leaves nothing to cancel.
        LocalNotification::cancel(kTag);
        scheduled_ = false;
    }
}

void DesktopPush::enteredBackground() {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    if (!store->getBoolForKey("Push") || !store->getBoolForKey("canCreateNeet")) return;
    const int64_t due = static_cast<int64_t>(store->getIntegerForKey("createStartTime")) +
                        store->getIntegerForKey("createTimeMax");
    // A start of 1000 and a maximum of 600 at clock 1200 leave 400 seconds; the next line also
    // keeps the value within the int cast.
    const int64_t left = due - engine::Clock::now().seconds;
    if (left <= 0 || left > INT32_MAX) return;
    LocalNotification::show(kMessage, static_cast<int>(left), kTag);
    scheduled_ = true;
}

}  // namespace pelko
