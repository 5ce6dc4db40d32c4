/*
 * Shows interstitials of three ad networks against a recording host, then plays the host's part by
 * calling the JNI close exports. A show sends out integer handles for the adaptor and its
 * delegate, and the tests read them back from the recorded arguments to pass them to the exports.
 * Closes are queued rather than delivered at once, so a test has to run the scheduler's
 * main-thread queue before it looks at the delegates. Handles that are used up, unknown or
 * orphaned must end in a log line and nothing else.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/core/Director.h"
#include "jni/Exports.h"
#include "lumo/ads/AdCloseCallbacks.h"
#include "lumo/ads/AdHostCall.h"
#include "lumo/ads/admob/AdAdMobInterstitial.h"
#include "lumo/ads/imobile/AdIMobileInterstitial.h"
#include "lumo/ads/promotion/AdAppliPromotionWall.h"
#include "tests/lumo/LumoTestSupport.h"

namespace {

using lumotest::HostCall;
using lumotest::HostScope;
using lumotest::LogCapture;
using lumotest::RecordingHost;

void RunMainThreadQueue() {
    engine::Director::getInstance()->getScheduler()->runMainThreadQueue();
}

// Eight zero-padded digits, so that 0 becomes 0x00000000 as in the log; the cast prints a negative
// handle as its bit pattern. The ten characters and the terminator fit the 16 bytes.
std::string Hex(int h) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08x", static_cast<unsigned>(h));
    return buf;
}

// A single onClosed overrides the method of both delegate interfaces, so one type can listen to
// all three ads.
class Closes : public AdInterstitialDelegate, public AdAppliPromotionWallDelegate {
public:
    void onClosed() override {
        // Once a close has come on a wrong thread, onMain stays false, whatever follows.
        onMain = onMain && std::this_thread::get_id() == main;
        ++count;
    }
    // The constructing thread counts as the main one, so make the object on the test's own thread.
    std::thread::id main = std::this_thread::get_id();
    bool onMain = true;
    int count = 0;
};

// A missing argument or one of another type throws here, which fails the test instead of yielding
// a made-up handle.
int IntArg(const HostCall& c, size_t i) {
    return std::get<int>(c.args.at(i));
}

class AdCloseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Closes still queued by an earlier test are run off first, before this test has delegates
        // to count them.
        RunMainThreadQueue();
        // The host records only methods defined here. The signatures place the handles: AdMob
        // sends the two alone, while the others put one argument in front, which moves the handles
        // to indexes 1 and 2.
        host_.answer(lumo::AD_ADMOB_CLASS, "showInterstitial", "(II)V");
        host_.answer(lumo::AD_IMOBILE_CLASS, "showAdIMobileInterstitial", "(III)V");
        host_.answer(lumo::AD_APPLIPROMOTION_CLASS, "disp", "(Ljava/lang/String;II)V");
    }
    // Runs while the host and the log capture still exist, since members are destroyed after
    // TearDown.
    void TearDown() override { RunMainThreadQueue(); }
    RecordingHost host_;
    // Declared after host_ and so destroyed before it: the bridge is cleared while the host is
    // still alive.
    HostScope scope_{&host_};
    LogCapture log_;
};

// The host calls back on threads of its own, each twice; every delegate hears once, on the main
// thread, and only when its queue runs.
TEST_F(AdCloseTest, ClosesFromHostThreadsReachTheirDelegatesOnceOnTheMainThread) {
    // Declared before the ads so that they outlive them; the ads are given plain pointers.
    Closes admobClosed, imobileClosed, wallClosed;
    AdAdMobInterstitial admob("unit");
    admob.setDelegate(&admobClosed);
    AdIMobileInterstitial imobile(1, 2, 3);
    imobile.setDelegate(&imobileClosed);
    AdAppliPromotionWall wall("MEDIA", &wallClosed);
    admob.show();
    imobile.show();
    wall.show();
    const auto calls = host_.calls();
    ASSERT_EQ(calls.size(), 3u);
    const int admobSelf = IntArg(calls[0], 0), admobDelegate = IntArg(calls[0], 1);
    // The last constructor argument goes out first, ahead of the two handles.
    EXPECT_EQ(IntArg(calls[1], 0), 3);
    const int imobileSelf = IntArg(calls[1], 1), imobileDelegate = IntArg(calls[1], 2);
    const int wallSelf = IntArg(calls[2], 1), wallDelegate = IntArg(calls[2], 2);
    for (int h : {admobSelf, admobDelegate, imobileSelf, imobileDelegate, wallSelf, wallDelegate})
        EXPECT_NE(h, 0);

    // A starting gate: each thread counts itself in and spins until all three are there, so that
    // the closes overlap.
    std::atomic<int> ready{0};
    auto closeTwice = [&ready](void (*fn)(JNIEnv*, jclass, jint, jint), int self, int delegate) {
        return std::thread([&ready, fn, self, delegate] {
            ++ready;
            while (ready.load() < 3) std::this_thread::yield();
            // The first call uses up the handles; the second brings the same numbers and must find
            // them released.
            fn(nullptr, nullptr, self, delegate);
            fn(nullptr, nullptr, self, delegate);
        });
    };
    std::thread a = closeTwice(&Java_jp_co_vandu_pelko_adaptors_AdAdMobAdaptor_onClosedInterstitial,
                               admobSelf, admobDelegate);
    std::thread b = closeTwice(&Java_jp_co_vandu_pelko_adaptors_AdIMobileAdaptor_onClosedInterstitial,
                               imobileSelf, imobileDelegate);
    std::thread c = closeTwice(
        &Java_jp_co_vandu_lumobase_adaptors_AdAppliPromotionWallAdaptor_onClosedAdAppliPromotionWall,
        wallSelf, wallDelegate);
    a.join();
    b.join();
    c.join();
    // Six calls have been made, yet no delegate has heard of one, because the queue has not run.
    // After the joins the counts can be read without a race.
    EXPECT_EQ(admobClosed.count + imobileClosed.count + wallClosed.count, 0);
    RunMainThreadQueue();
    for (const Closes* d : {&admobClosed, &imobileClosed, &wallClosed}) {
        EXPECT_EQ(d->count, 1);
        EXPECT_TRUE(d->onMain);
    }
    EXPECT_TRUE(log_.has(std::string(lumo::AD_ADMOB_CLOSED_EXPORT) + " in self=" + Hex(admobSelf) +
                         " delegate=" + Hex(admobDelegate)));
    EXPECT_TRUE(log_.has(std::string(lumo::AD_APPLIPROMOTION_CLOSED_EXPORT) + " out"));
    // These two lines come from the repeated closes, one for a delegate handle and one for an
    // adaptor handle.
    EXPECT_TRUE(
        log_.has("unknown or released interstitial delegate handle " + Hex(imobileDelegate) + " ignored"));
    EXPECT_TRUE(log_.has("unknown or released ad adaptor handle " + Hex(wallSelf) + " ignored"));
}

TEST_F(AdCloseTest, ADelegateOfZeroOnlyLogsAndAnUnknownHandleIsIgnored) {
    AdAdMobInterstitial admob("unit");  // no delegate: it goes out as 0
    admob.show();
    const HostCall shown = host_.calls().at(0);
    EXPECT_EQ(IntArg(shown, 1), 0);
    Java_jp_co_vandu_pelko_adaptors_AdAdMobAdaptor_onClosedInterstitial(nullptr, nullptr, IntArg(shown, 0),
                                                                        0);
    // Two numbers that no show in this test handed out; they must be logged, not followed.
    Java_jp_co_vandu_pelko_adaptors_AdIMobileAdaptor_onClosedInterstitial(nullptr, nullptr, 0x7ffffff0,
                                                                          0x7ffffff1);
    RunMainThreadQueue();
    EXPECT_TRUE(log_.has(std::string(lumo::AD_ADMOB_CLOSED_EXPORT) + " in self=" + Hex(IntArg(shown, 0)) +
                         " delegate=0x00000000"));
    EXPECT_TRUE(log_.has(std::string(lumo::AD_ADMOB_CLOSED_EXPORT) + " out"));
    EXPECT_TRUE(log_.has("unknown or released interstitial delegate handle 0x7ffffff1 ignored"));
    EXPECT_TRUE(log_.has(std::string(lumo::AD_IMOBILE_CLOSED_EXPORT) + " out"));
}

// A delegate or an adaptor that is gone before the close arrives is not reached.
TEST_F(AdCloseTest, ACloseAfterTheDelegateIsGoneFindsNothing) {
    AdIMobileInterstitial imobile(1, 2, 3);
    int delegateHandle = 0;
    {
        // The inner block ends the delegate's life before the close arrives, while the adaptor
        // lives on.
        Closes gone;
        imobile.setDelegate(&gone);
        imobile.show();
        delegateHandle = IntArg(host_.calls().at(0), 2);
    }
    // The adaptor's handle is still good here, so the delegate's lookup is what fails.
    Java_jp_co_vandu_pelko_adaptors_AdIMobileAdaptor_onClosedInterstitial(
        nullptr, nullptr, IntArg(host_.calls().at(0), 1), delegateHandle);
    RunMainThreadQueue();
    EXPECT_TRUE(
        log_.has("unknown or released interstitial delegate handle " + Hex(delegateHandle) + " ignored"));
}

// Without the host's method no close will come: no handle is kept waiting for one.
TEST_F(AdCloseTest, AShowTheHostCannotTakeKeepsNoHandles) {
    RecordingHost bare;
    // Takes the fixture host's place with one that has no methods defined.
    HostScope scope(&bare);
    Closes closes;
    AdAdMobInterstitial admob("unit");
    admob.setDelegate(&closes);
    // The handle tables are shared by the whole process and may hold entries from other tests, so
    // sizes are compared before and after, not with 0.
    const size_t adaptors = lumo::AdBaseAdaptor::handles().size();
    const size_t delegates = AdInterstitialDelegate::handles().size();
    admob.show();
    AdAppliPromotionWall("MEDIA", nullptr).show();
    EXPECT_EQ(lumo::AdBaseAdaptor::handles().size(), adaptors);
    EXPECT_EQ(AdInterstitialDelegate::handles().size(), delegates);
    EXPECT_TRUE(log_.has("AdAdMobInterstitial::show in"));
    EXPECT_TRUE(log_.has("AdAdMobInterstitial::show out"));
}

}  // namespace
