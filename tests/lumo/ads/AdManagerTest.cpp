/*
 * Checks the gate that decides when an interstitial may appear, the random draw tied to it, and
 * the placing of the promotion icon. The gate adds a weight to a counter on each unforced call,
 * opens once the sum is above 9 and then starts again from 0. The manager is a single shared
 * instance, so the tests set its counters themselves and take back any pointer to a local object
 * that they lent out. Host calls are watched through a recording host and draws through the
 * generator's replay hook.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/store/SettingsStore.h"
#include "lumo/ads/AdHostCall.h"
#include "lumo/ads/AdManager.h"
#include "state/CRandom.h"
#include "tests/lumo/LumoTestSupport.h"

namespace {

using lumotest::HostScope;
using lumotest::LogCapture;
using lumotest::RecordingHost;

// Counts its shows, standing in for the interstitial an owner hands the manager.
class CountingInterstitial : public lumo::AdBaseIntestitialAdaptor {
public:
    void prepare() override {}
    void show() override { ++shows; }
    void hide() override {}
    int shows = 0;
};

// The 1-based calls of `calls` on which the gate opened.
std::vector<int> OpenCalls(int start, int weight, int calls) {
    AdManager* m = AdManager::GetInstance();
    // Setting the counter directly makes the result independent of the tests that ran before.
    m->interstitialCount = start;
    std::vector<int> open;
    for (int i = 1; i <= calls; ++i)
        if (m->ShowInterstitial(weight, false)) open.push_back(i);
    return open;
}

// Weight 3 from 0 gives 3, 6 and 9, all shut, then 12, which opens on the fourth call. The excess
// is dropped, not carried over, so the next opening is the eighth call. Weight 1 from 7 opens on
// call 3, then on 13 and 23, and the last two calls leave the counter at 2.
TEST(AdManagerTest, TheGateOpensWhenTheCounterPassesNine) {
    struct Case {
        const char* what;
        int start, weight, calls;
        std::vector<int> open;
        int counterAfter;
    };
    const Case cases[] = {
        {"weight 1 from 0: every tenth call", 0, 1, 30, {10, 20, 30}, 0},
        {"weight 1 from 7", 7, 1, 25, {3, 13, 23}, 2},
        {"weight 1 from 9: the first call", 9, 1, 11, {1, 11}, 0},
        {"weight 10: every call", 4, 10, 3, {1, 2, 3}, 0},
        {"a huge weight does not overflow", 9, 2147483647, 2, {1, 2}, 0},
        {"weight 3 from 0", 0, 3, 8, {4, 8}, 0},
        {"a negative counter starts again from 0", -5, 1, 10, {10}, 0},
        {"weight 0 never opens", 9, 0, 5, {}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OpenCalls(c.start, c.weight, c.calls), c.open);
        // Relies on OpenCalls having just run, as it reads the counter that the last call left
        // behind.
        EXPECT_EQ(AdManager::GetInstance()->interstitialCount, c.counterAfter);
    }
}

TEST(AdManagerTest, ANegativeCounterIsResetBeforeTheWeightIsAdded) {
    AdManager* m = AdManager::GetInstance();
    m->interstitialCount = -40;
    EXPECT_FALSE(m->ShowInterstitial(1, false));
    // The counter goes from -40 to 0 and then to 1; adding first would have given -39 or 0.
    EXPECT_EQ(m->interstitialCount, 1);
}

TEST(AdManagerTest, AForcedShowOpensAndLeavesTheCounterAlone) {
    AdManager* m = AdManager::GetInstance();
    CountingInterstitial ad;
    // The manager gets a pointer to a local, which has to be withdrawn before this test returns.
    m->SetInterstitial(&ad);
    // With -3 among the starts, this also shows that a forced call skips the reset of a negative
    // counter.
    for (int start : {-3, 0, 9}) {
        m->interstitialCount = start;
        EXPECT_TRUE(m->ShowInterstitial(1, true));
        EXPECT_EQ(m->interstitialCount, start);
    }
    EXPECT_EQ(ad.shows, 3);
    // Shut calls show nothing.
    m->interstitialCount = 0;
    EXPECT_FALSE(m->ShowInterstitial(1, false));
    EXPECT_EQ(ad.shows, 3);
    // Takes the pointer back before the object goes; the forced call below then shows that the
    // gate reports open even with no interstitial set.
    m->SetInterstitial(nullptr);
    EXPECT_TRUE(m->ShowInterstitial(1, true));
}

// Records the ranges the game's generator is asked for, and lets every draw through.
class DrawLog : public CRandom::Replay {
public:
    // Returning false leaves the out value untouched and lets the generator make its own draw, so
    // logging does not change the game's numbers.
    bool NextInt(int a, int b, int&) override {
        ints.push_back({a, b});
        return false;
    }
    bool NextFloat(float, float, float&) override {
        ++floats;
        return false;
    }
    std::vector<std::pair<int, int>> ints;
    int floats = 0;
};

// An open gate draws one number in 0 … 100 for the language type 0 and nothing for the others;
// a shut gate draws nothing. (Replays depend on the game's draws matching.)
TEST(AdManagerTest, AnOpenGateDrawsOnceForLanguageTypeZero) {
    AdManager* m = AdManager::GetInstance();
    DrawLog draws;
    // The generator now points at a local object, so the hook is cleared again at the end.
    CRandom::SetReplay(&draws);
    for (int type : {0, 1, 3}) {
        SCOPED_TRACE(type);
        engine::SettingsStore::getInstance()->setIntegerForKey("LocalizeType", type);
        draws.ints.clear();
        m->interstitialCount = 0;
        // From 0, weight 1 gives 1 and stays shut; weight 10 below gives 11 and opens. One pass
        // thus covers both sides of the gate for each type.
        EXPECT_FALSE(m->ShowInterstitial(1, false));
        EXPECT_TRUE(draws.ints.empty());
        EXPECT_TRUE(m->ShowInterstitial(10, false));
        EXPECT_EQ(draws.ints, (type == 0 ? std::vector<std::pair<int, int>>{{0, 100}}
                                         : std::vector<std::pair<int, int>>{}));
    }
    EXPECT_EQ(draws.floats, 0);
    CRandom::SetReplay(nullptr);
    // The setting lives in a shared store, so the type is put back to 0 for the tests that follow.
    engine::SettingsStore::getInstance()->setIntegerForKey("LocalizeType", 0);
}

class AppliPromotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_.answer(lumo::AD_APPLIPROMOTION_CLASS, "dispTrigger",
                     "(Ljava/lang/String;Ljava/lang/String;IIII)V");
        host_.answer(lumo::AD_APPLIPROMOTION_CLASS, "showTrigger", "(Ljava/lang/String;Ljava/lang/String;)V");
        // A count left at 1 by an earlier test would make the first placement here do nothing.
        AdManager::GetInstance()->appliPromotionCount = 0;
    }
    // Method names in the order of the calls, which is enough to see both what was called and what
    // was skipped.
    std::vector<std::string> methods() const {
        std::vector<std::string> out;
        for (const auto& c : host_.calls()) out.push_back(c.method);
        return out;
    }
    RecordingHost host_;
    HostScope scope_{&host_};
};

// A placement takes two host calls, dispTrigger and then showTrigger. The second request finds the
// count at 1 and sends nothing.
TEST_F(AppliPromotionTest, TheIconIsPlacedOnceUntilItIsHidden) {
    AdManager* m = AdManager::GetInstance();
    m->ShowApplipromotion();
    m->ShowApplipromotion();
    EXPECT_EQ(methods(), (std::vector<std::string>{"dispTrigger", "showTrigger"}));
    EXPECT_EQ(m->appliPromotionCount, 1);
    m->HideApplipromotion();
    EXPECT_EQ(m->appliPromotionCount, 0);
    // Hiding only forgets; the host keeps the icon until the next placement.
    EXPECT_EQ(host_.calls().size(), 2u);
    // Hiding twice in a row must not push the count below the point where the next request places
    // the icon.
    m->HideApplipromotion();
    m->ShowApplipromotion();
    EXPECT_EQ(methods(),
              (std::vector<std::string>{"dispTrigger", "showTrigger", "dispTrigger", "showTrigger"}));
    // Index 2 is the dispTrigger call of the second placement, after the two calls of the first.
    const lumotest::HostCall c = host_.calls().at(2);
    EXPECT_EQ(std::get<std::string>(c.args.at(0)), AdManager::appliPromotionMediaId);
    EXPECT_EQ(std::get<std::string>(c.args.at(1)), AdManager::appliPromotionTriggerId);
}

TEST_F(AppliPromotionTest, TheIdsHaveTheirForm) {
    // The first pair spells out its type so that the second can be written with braces alone.
    for (auto [id, length] : {std::pair<std::string, size_t>{AdManager::appliPromotionMediaId, 16},
                              {AdManager::appliPromotionTriggerId, 12}}) {
        EXPECT_EQ(id.size(), length) << id;
        // Finding npos means that the id holds no character outside this set.
        EXPECT_EQ(id.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), std::string::npos) << id;
    }
}

}  // namespace
