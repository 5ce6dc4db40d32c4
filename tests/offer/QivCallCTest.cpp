#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "OfferTestSupport.h"
#include "engine/core/Director.h"
#include "engine/host/HostBridge.h"
#include "jni/Exports.h"
#include "offer/Qivmanager.h"

namespace {

// The host's callback, called as the desktop harness does: no environment, no object.
void HostCalls(int code) {
    Java_jp_co_vandu_pelko_LumoMainActivity_QivCallC(nullptr, nullptr, code);
}

void RunMainThreadQueue() {
    engine::Director::getInstance()->getScheduler()->runMainThreadQueue();
}

class QivCallCTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Nothing left over from another test may run in ours.
        RunMainThreadQueue();
        host_.defineActivity();
        engine::HostBridge::set(&host_);
    }
    void TearDown() override {
        RunMainThreadQueue();
        initQivmanager(nullptr);
        engine::HostBridge::set(nullptr);
    }

    offertest::LogCapture log_;
    offertest::RecordingHost host_;
    Qivmanager manager_;
};

TEST_F(QivCallCTest, ACodeTakesEffectOnlyWhenTheMainThreadRunsItsQueue) {
    initQivmanager(&manager_);
    HostCalls(98);
    EXPECT_TRUE(log_.has("Qiv ------ Java call C !1 "));
    EXPECT_FALSE(manager_.tapTapEnabled);
    EXPECT_FALSE(log_.has("Qiv ------ C call C++ 98"));

    RunMainThreadQueue();
    EXPECT_TRUE(manager_.tapTapEnabled);
    EXPECT_GT(log_.indexOf("Qiv ------ C call C++ 98"), log_.indexOf("Qiv ------ Java call C !1 "));
}

TEST_F(QivCallCTest, ACallFromAnotherThreadTouchesNothingUntilTheMainThreadRunsIt) {
    initQivmanager(&manager_);
    std::thread hostThread([] {
        HostCalls(99);
        HostCalls(100);
    });
    hostThread.join();
    EXPECT_TRUE(manager_.ownQuitDialog);
    EXPECT_FALSE(manager_.debugUnlockEnabled);
    EXPECT_FALSE(log_.has("Qiv ------ C call C++ 99"));

    RunMainThreadQueue();
    EXPECT_FALSE(manager_.ownQuitDialog);
    EXPECT_TRUE(manager_.debugUnlockEnabled);
    EXPECT_GT(log_.indexOf("Qiv ------ C call C++ 100"), log_.indexOf("Qiv ------ C call C++ 99"));
}

// The host's thread runs while the main thread reads and writes the manager: the sanitizer build
// sees any access from the host's side.
TEST_F(QivCallCTest, CallsRacingTheMainThreadAreAllAppliedThere) {
    initQivmanager(&manager_);
    std::thread hostThread([] {
        for (int i = 0; i < 200; ++i) HostCalls(i % 2 == 0 ? 98 : 7);
    });
    // The main thread keeps reading the flag meanwhile, as a frame would; once set it stays set.
    std::vector<bool> seen;
    for (int i = 0; i < 200; ++i) {
        seen.push_back(manager_.tapTapEnabled);
        RunMainThreadQueue();
    }
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    hostThread.join();
    RunMainThreadQueue();
    EXPECT_TRUE(manager_.tapTapEnabled);
    const auto lines = log_.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Qiv ------ C call C++ 98"), 100);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Qiv ------ C call C++ 7"), 100);
}

// Binding on the main thread while the host calls: each call either finds the manager or fails,
// none is lost, and the sanitizer build sees the binding cross threads.
TEST_F(QivCallCTest, BindingWhileTheHostCallsLosesNoCall) {
    std::thread hostThread([] {
        for (int i = 0; i < 100; ++i) HostCalls(98);
    });
    initQivmanager(&manager_);
    hostThread.join();
    RunMainThreadQueue();
    const auto lines = log_.lines();
    const auto applied = std::count(lines.begin(), lines.end(), "Qiv ------ C call C++ 98");
    const auto failed = std::count(lines.begin(), lines.end(), "Qiv ------ Java call C 98 faild!");
    EXPECT_EQ(applied + failed, 100);
    EXPECT_EQ(manager_.tapTapEnabled, applied > 0);
}

TEST_F(QivCallCTest, CodeFifteenOnlyLogs) {
    initQivmanager(&manager_);
    HostCalls(15);
    RunMainThreadQueue();
    EXPECT_EQ(log_.lines(), std::vector<std::string>{"Qiv ------ Java call C 1 "});
    EXPECT_TRUE(host_.commands.empty());
}

TEST_F(QivCallCTest, BeforeInitJniACodeReachesNothing) {
    ASSERT_EQ(mQivmanager, nullptr);
    HostCalls(98);
    RunMainThreadQueue();
    EXPECT_EQ(log_.lines(),
              (std::vector<std::string>{"Qiv ------ Java call C !1 ", "Qiv ------ Java call C 98 faild!"}));
    EXPECT_FALSE(manager_.tapTapEnabled);
    EXPECT_FALSE(Qivmanager::getInstance()->tapTapEnabled);
}

// Binding the manager before the next frame does not revive a call that arrived unbound.
TEST_F(QivCallCTest, ACallThatArrivedBeforeInitJniStaysWithoutEffect) {
    HostCalls(100);
    EXPECT_TRUE(log_.has("Qiv ------ Java call C 100 faild!"));
    manager_.initJni();
    RunMainThreadQueue();
    EXPECT_FALSE(manager_.debugUnlockEnabled);
    EXPECT_FALSE(log_.has("Qiv ------ C call C++ 100"));
}

TEST_F(QivCallCTest, CodeOneThroughTheExportTellsTheHostOnTheMainThread) {
    initQivmanager(&manager_);
    std::thread hostThread([] { HostCalls(1); });
    hostThread.join();
    EXPECT_TRUE(host_.commands.empty());
    RunMainThreadQueue();
    EXPECT_EQ(host_.commands, std::vector<std::string>{"ShowVideoOnYes"});
}

}  // namespace
