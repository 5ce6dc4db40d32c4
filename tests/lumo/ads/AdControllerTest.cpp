/*
 * Checks how a controller picks one adaptor from its list and moves the pick along from launch to
 * launch by an index kept in the settings store under the placement's name plus "_idx". Probe
 * adaptors write their calls into one shared list, which lets the tests compare the order across
 * adaptors as plain strings. The adaptors have to be added before prepare(), which reads the
 * stored index, advances it and stores the result; show() then acts on that choice.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/store/SettingsStore.h"
#include "lumo/ads/AdController.h"
#include "tests/lumo/LumoTestSupport.h"

namespace {

using lumotest::LogCapture;

// Records what the controller asks of it, as "<index>.<operation>", into a shared list.
class Probe : public lumo::AdBaseAdaptor {
public:
    // The events and the counter belong to the fixture, which must outlive the controller holding
    // the probes.
    Probe(int index, std::vector<std::string>* events, int* destroyed)
        : index_(index), events_(events), destroyed_(destroyed) {
        // The controller prints this inherited name in its log line for next().
        name = "probe" + std::to_string(index);
    }
    ~Probe() override { ++*destroyed_; }
    void prepare() override { add("prepare"); }
    void show() override { add("show"); }
    void hide() override { add("hide"); }

private:
    void add(const char* what) { events_->push_back(std::to_string(index_) + "." + what); }
    int index_;
    std::vector<std::string>* events_;
    int* destroyed_;
};

engine::SettingsStore* Store() {
    return engine::SettingsStore::getInstance();
}

// Drops the store's memory so the next read comes from the file, as a new launch would.
void Relaunch() {
    engine::SettingsStore::destroyInstance();
}

class AdControllerTest : public ::testing::Test {
protected:
    // Each test its own placement, so no stored index is left over from another.
    void SetUp() override {
        // The running test's name becomes the placement's name, and the key follows the
        // controller's own pattern.
        name_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        key_ = name_ + "_idx";
    }
    void fill(lumo::AdController& c, int count) {
        // Ownership passes to the controller, so nothing here deletes the probes. The index equals
        // the place in the list.
        for (int i = 0; i < count; ++i) c.addAdAdaptor(new Probe(i, &events_, &destroyed_));
    }
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const auto& e : events_)
            if (e.find(".show") != std::string::npos) out.push_back(e);
        return out;
    }
    std::string name_;
    std::string key_;
    std::vector<std::string> events_;
    int destroyed_ = 0;
};

// The pick is the stored index plus one if that is still in the list, otherwise 0. With three
// adaptors, a stored 0 gives 1 and a stored 2 gives 3, which is past the end and wraps to 0.
// Negative values also lead to 0, and the largest int must not overflow on the way.
TEST_F(AdControllerTest, PrepareTakesTheAdaptorAfterTheStoredOneWrappingAtTheEnd) {
    struct Case {
        const char* what;
        int adaptors;
        // Empty means that the key is not written at all, which differs from a stored 0: the first
        // gives position 0, the second position 1.
        std::optional<int> stored;
        int pos;
    };
    const Case cases[] = {
        {"never stored: the first", 3, std::nullopt, 0},
        {"after the first", 3, 0, 1},
        {"after the last: wraps", 3, 2, 0},
        {"from a longer list: wraps", 2, 5, 0},
        {"just past a shorter list", 2, 2, 0},
        {"broken negative index", 3, -7, 0},
        {"the largest int", 3, 2147483647, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new name for each case keeps the index stored by the case before out of this one.
        const std::string name = "case" + std::to_string(++n);
        const std::string key = name + "_idx";
        if (c.stored) Store()->setIntegerForKey(key.c_str(), *c.stored);
        events_.clear();
        lumo::AdController controller(name);
        fill(controller, c.adaptors);
        controller.prepare();
        EXPECT_EQ(controller.getPos(), c.pos);
        // The default of -100 can't be a position, so a key that was never written would fail the
        // comparison.
        EXPECT_EQ(Store()->getIntegerForKey(key.c_str(), -100), c.pos);
        // Every adaptor is prepared and left hidden, in list order.
        std::vector<std::string> expected;
        for (int i = 0; i < c.adaptors; ++i) {
            expected.push_back(std::to_string(i) + ".prepare");
            expected.push_back(std::to_string(i) + ".hide");
        }
        EXPECT_EQ(events_, expected);
        events_.clear();
        controller.show();
        EXPECT_EQ(shown(), std::vector<std::string>{std::to_string(c.pos) + ".show"});
        // One show plus a hide for each of the others makes exactly one event per adaptor.
        EXPECT_EQ(events_.size(), static_cast<size_t>(c.adaptors));
    }
}

TEST_F(AdControllerTest, ShowHidesTheOthersInListOrderAndHideHidesAll) {
    LogCapture log;
    // A stored 0 makes prepare() pick 1, so the hidden adaptor comes before the shown one in the
    // list.
    Store()->setIntegerForKey(key_.c_str(), 0);
    lumo::AdController controller(name_);
    fill(controller, 2);
    controller.prepare();
    ASSERT_EQ(controller.getPos(), 1);
    events_.clear();
    controller.show();
    EXPECT_EQ(events_, (std::vector<std::string>{"0.hide", "1.show"}));
    events_.clear();
    controller.hide();
    EXPECT_EQ(events_, (std::vector<std::string>{"0.hide", "1.hide"}));
    // The constructor logs position 0 although prepare() goes on to pick 1: the stored index has
    // no effect until then.
    EXPECT_TRUE(log.has("AdController::AdController() name=" + name_ + " pos=0"));
    EXPECT_TRUE(log.has("AdController::next() pos=1 name=probe1"));
    EXPECT_TRUE(log.has("AdController::show()"));
    EXPECT_TRUE(log.has("AdController::hide()"));
}

TEST_F(AdControllerTest, NextRotatesAndStoresWithoutANewPrepare) {
    lumo::AdController controller(name_);
    fill(controller, 3);
    controller.prepare();
    std::vector<int> seen;
    // prepare() has picked 0, so four steps through three adaptors give 1, 2, 0, 1. The store is
    // checked after each step, not just at the end.
    for (int i = 0; i < 4; ++i) {
        controller.next();
        seen.push_back(controller.getPos());
        EXPECT_EQ(Store()->getIntegerForKey(key_.c_str(), -100), controller.getPos());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
}

// Each launch is a new controller over the store reopened from its file.
TEST_F(AdControllerTest, TheRotationGoesOnAcrossRestarts) {
    std::vector<std::string> firstShown;
    for (int launch = 0; launch < 5; ++launch) {
        // Dropping the instance before the controller is made forces its index to come from the
        // file. The first launch finds none and starts at 0.
        Relaunch();
        events_.clear();
        lumo::AdController controller(name_);
        fill(controller, 3);
        controller.prepare();
        controller.show();
        // Reading element 0 with at() makes a launch that showed nothing throw.
        firstShown.push_back(shown().at(0));
    }
    EXPECT_EQ(firstShown, (std::vector<std::string>{"0.show", "1.show", "2.show", "0.show", "1.show"}));
}

TEST_F(AdControllerTest, TheControllerOwnsItsAdaptors) {
    {
        lumo::AdController controller(name_);
        fill(controller, 3);
    }
    // Leaving the block destroyed the controller, and each probe's destructor added one.
    EXPECT_EQ(destroyed_, 3);
}

// Nothing to pick: both only log, and the stored choice waits for a filled list.
TEST_F(AdControllerTest, WithoutAdaptorsPrepareAndNextOnlyLog) {
    LogCapture log;
    Store()->setIntegerForKey(key_.c_str(), 1);
    lumo::AdController controller(name_);
    controller.prepare();
    controller.next();
    // Showing with an empty list has to be harmless too.
    controller.show();
    EXPECT_EQ(controller.getPos(), 0);
    // The position is 0 but the stored 1 stays, so a later launch with adaptors would carry on
    // from it.
    EXPECT_EQ(Store()->getIntegerForKey(key_.c_str(), -100), 1);
    EXPECT_TRUE(log.has("AdController::prepare() name=" + name_ + " has no adaptors"));
    EXPECT_TRUE(log.has("AdController::next() name=" + name_ + " has no adaptors"));
}

}  // namespace
