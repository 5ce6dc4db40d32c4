// Stored counters at the ends of an int, as an edited save may hold them, take their step without
// overflowing (a defeat count past INT_MAX would wrap negative and show the type as never met).
#include "state/StoredCount.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/shell/HeadlessShell.h"
#include "offer/Qivmanager.h"

namespace {

TEST(StoredCount, AStepSaturatesAtTheEndsOfAnInt) {
    engine::ShellOptions o;
    o.tempPrefix = "pelko-count";
    engine::HeadlessShell shell(o);
    ASSERT_TRUE(shell.ok());
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    struct Case {
        int stored, delta, expected;
    };
    const Case cases[] = {
        {0, 1, 1},
        {41, -1, 40},
        {INT_MAX - 1, 1, INT_MAX},
        {INT_MAX, 1, INT_MAX},
        {INT_MIN, -1, INT_MIN},
        {INT_MIN, 1, INT_MIN + 1},
    };
    Qivmanager offer;
    for (const Case& c : cases) {
        store->setIntegerForKey("defeat7", c.stored);
        AddToStoredCount(store, "defeat7", c.delta);
        EXPECT_EQ(store->getIntegerForKey("defeat7"), c.expected) << c.stored << " + " << c.delta;
        if (c.delta != 1) continue;
        // The main-scene load count answers the loads before this one and counts this one.
        store->setIntegerForKey("GameTime", c.stored);
        EXPECT_EQ(offer.getGameTime(), c.stored);
        EXPECT_EQ(store->getIntegerForKey("GameTime"), c.expected) << "GameTime " << c.stored << " + 1";
    }
    // A counter not stored yet starts from zero.
    AddToStoredCount(store, "revueCount", 1);
    EXPECT_EQ(store->getIntegerForKey("revueCount"), 1);
}

}  // namespace
