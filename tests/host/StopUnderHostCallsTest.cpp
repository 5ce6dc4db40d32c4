#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/TempFolder.h"
#include "engine/host/jni/ActivityDriver.h"
#include "jni/Exports.h"
#include "tests/offer/OfferTestSupport.h"

namespace {

constexpr const char* kReceived = "Qiv ------ C call C++ 99";

// The host sends its codes from threads of its own while the activity stops: each code that was
// posted before the teardown meets the whole app, and none reaches the manager the teardown
// frees (the address-sanitizer build runs this), nor the app started after it.
TEST(StopUnderHostCalls, TwoThreadsSendingCodesThroughAStopReachNoFreedManager) {
    engine::TempFolder data("pelko-stop-race");
    ASSERT_TRUE(data.ok());
    engine::ActivityDriver* driver = engine::ActivityDriver::getInstance();
    const std::string assets = std::string(PELKO_BINARY_DIR) + "/assets";
    offertest::LogCapture log;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(driver->start(nullptr, nullptr, assets, data.path(), 640, 1136));
        // Whatever an earlier round posted after its stop must not arrive here.
        const size_t before = log.lines().size();
        ASSERT_TRUE(driver->frame());
        const auto first = log.lines();
        EXPECT_EQ(std::count(first.begin() + static_cast<long>(before), first.end(), kReceived), 0);

        std::atomic<bool> sending{true};
        std::atomic<int> sent{0};
        std::vector<std::thread> hosts;
        for (int t = 0; t < 2; ++t)
            hosts.emplace_back([&] {
                while (sending.load()) {
                    Java_jp_co_vandu_pelko_LumoMainActivity_QivCallC(nullptr, nullptr, 99);
                    sent.fetch_add(1);
                }
            });
        while (sent.load() < 200) std::this_thread::yield();
        for (int i = 0; i < 5; ++i) driver->frame();
        driver->stop();
        // Codes sent after the stop find no manager, or land in a closed queue.
        const int atStop = sent.load();
        while (sent.load() < atStop + 200) std::this_thread::yield();
        sending = false;
        for (auto& h : hosts) h.join();
        const auto lines = log.lines();
        EXPECT_GT(std::count(lines.begin() + static_cast<long>(before), lines.end(), kReceived), 0)
            << "codes sent while the game ran reach it";
    }
    ASSERT_TRUE(driver->start(nullptr, nullptr, assets, data.path(), 640, 1136));
    const size_t before = log.lines().size();
    for (int i = 0; i < 3; ++i) driver->frame();
    const auto lines = log.lines();
    EXPECT_EQ(std::count(lines.begin() + static_cast<long>(before), lines.end(), kReceived), 0);
    driver->stop();
}

}  // namespace
