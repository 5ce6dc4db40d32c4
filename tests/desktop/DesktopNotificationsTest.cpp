#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/DesktopNotifications.h"
#include "tests/offer/OfferTestSupport.h"

namespace {

using pelko::DesktopNotifications;

std::vector<int> Tags(const DesktopNotifications& n) {
    std::vector<int> tags;
    for (const auto& e : n.entries()) tags.push_back(e.tag);
    return tags;
}

TEST(DesktopNotifications, ScheduledUntilCancelledAndReplacedByTag) {
    DesktopNotifications n(false);
    n.schedule(1, "first", 100);
    n.schedule(2, "other", 50);
    n.schedule(1, "again", 200);
    EXPECT_EQ(Tags(n), (std::vector<int>{2, 1}));
    EXPECT_EQ(n.entries()[1].message, "again");
    EXPECT_EQ(n.entries()[1].dueClock, 200);
    n.poll(1000);  // headless: recorded only
    EXPECT_FALSE(n.entries()[0].shown);
    n.cancel(2);
    n.cancel(7);
    EXPECT_EQ(Tags(n), std::vector<int>{1});
}

// With a desktop session the due one is shown once; with no notification service (as here in CI)
// that is logged and the game goes on.
TEST(DesktopNotifications, ADueNotificationIsShownOnceOrLoggedAsNotShown) {
    offertest::LogCapture log;
    DesktopNotifications n(true);
    n.schedule(1, "food gone", 100);
    n.poll(99);
    EXPECT_FALSE(n.entries()[0].shown);
    n.poll(100);
    n.poll(101);
    EXPECT_TRUE(n.entries()[0].shown);
    const auto lines = log.lines();
    EXPECT_LE(lines.size(), 1u) << "at most one line, once";
    // No session bus and no display to start one: nothing can show it.
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr && std::getenv("DISPLAY") == nullptr) {
        EXPECT_EQ(lines.size(), 1u);
    }
    for (const auto& l : lines) EXPECT_NE(l.find("not shown: food gone"), std::string::npos) << l;
    n.cancel(1);
    EXPECT_TRUE(n.entries().empty());
}

}  // namespace
