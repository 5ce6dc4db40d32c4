/*
 * Tests Qivmanager on a single thread, in both directions: command words sent to the host's
 * activity method, and number codes handed to JavaCallBack. Outgoing calls are checked through the
 * recording host and the log, including the cases where the method or the host is absent. Incoming
 * codes are checked by their effect on the manager's flags, the game state, the application hook
 * and the director. The bound manager and the installed host are globals, so the fixture clears
 * both after each test.
 */
#include "offer/Qivmanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "OfferTestSupport.h"
#include "engine/core/Director.h"
#include "engine/host/HostBridge.h"
#include "state/GameManager.h"

namespace {

using offertest::kActivity;
using offertest::kMethod;
using offertest::kSignature;

class QivmanagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_.defineActivity();
        engine::HostBridge::set(&host_);
    }
    void TearDown() override {
        // manager_ is destroyed after this, so the global must not keep pointing to it.
        // InitJniBindsTheCallbackAndSendsStart also relies on finding it null.
        initQivmanager(nullptr);
        engine::HostBridge::set(nullptr);
    }

    offertest::LogCapture log_;
    offertest::RecordingHost host_;
    Qivmanager manager_;
};

// These defaults are the baseline for the flag tests below, where the quit dialog is the one flag
// that starts true.
TEST_F(QivmanagerTest, StartsWithTheGamesOwnQuitDialogAndEverythingElseOff) {
    EXPECT_FALSE(manager_.debugUnlockEnabled);
    EXPECT_TRUE(manager_.ownQuitDialog);
    EXPECT_EQ(manager_.hostLayer, nullptr);
    EXPECT_EQ(manager_.coolDownStart, 0);
    EXPECT_FALSE(manager_.offerShown);
    EXPECT_EQ(manager_.coolDownSeconds, 300.0f);
    EXPECT_EQ(manager_.updateNode, nullptr);
    EXPECT_EQ(manager_.rewardSpawnCount, 0);
    EXPECT_FALSE(manager_.tapTapEnabled);
}

TEST_F(QivmanagerTest, SingletonIsOneObject) {
    EXPECT_EQ(Qivmanager::getInstance(), Qivmanager::getInstance());
}

TEST_F(QivmanagerTest, InitJniBindsTheCallbackAndSendsStart) {
    // Guards the check after initJni: a binding left from before would make it meaningless.
    ASSERT_EQ(mQivmanager, nullptr);
    manager_.initJni();
    EXPECT_EQ(mQivmanager, &manager_);
    EXPECT_EQ(host_.commands, std::vector<std::string>{"start"});
    const int sent = log_.indexOf("Qiv ------ C++ call java start");
    const int done = log_.indexOf("Qiv ------ Qivmanager::initJni");
    // indexOf gives -1 for a missing line, and any found position would be greater than that, so
    // the first line must be proved present before the order is compared.
    ASSERT_GE(sent, 0);
    EXPECT_GT(done, sent);
}

TEST_F(QivmanagerTest, CommandsGoToTheActivityAsOneString) {
    manager_.QivManagerCallJni("ShowSplash");
    // The free function and the member must send the same way; the host sees both words in one
    // list.
    QivCallJava("Quit");
    EXPECT_EQ(host_.commands, (std::vector<std::string>{"ShowSplash", "Quit"}));
    EXPECT_TRUE(log_.has("Qiv ------ C++ call java ShowSplash"));
    EXPECT_TRUE(log_.has("Qiv ------ C++ call java Quit"));
}

// The method must match by class, name and signature; anything less skips the call entirely.
TEST_F(QivmanagerTest, AMissingHostMethodLogsAndSendsNothing) {
    struct Case {
        const char* cls;
        const char* method;
        const char* sig;
    };
    // Each row breaks one part and keeps the other two right: first the signature, then the method
    // name, then the class.
    const Case cases[] = {
        {kActivity, kMethod, "(I)V"},
        {kActivity, "QivCallC", kSignature},
        {"jp/co/vandu/pelko/UtilImpl", kMethod, kSignature},
    };
    for (const Case& c : cases) {
        offertest::RecordingHost other;
        other.define(c.cls, c.method, c.sig,
                     [](const std::vector<engine::HostValue>&) { return engine::HostValue{}; });
        engine::HostBridge::set(&other);
        QivCallJava("TapTap");
        // Zero attempts shows that the method is looked up first and the call is not made when the
        // lookup fails.
        EXPECT_EQ(other.callAttempts, 0) << c.cls << "." << c.method << c.sig;
    }
    const auto lines = log_.lines();
    // log_ spans all three rows, so one failure line per row gives 3.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Qiv ------ C++ call java TapTap faild!"), 3);
    // has() compares whole lines, so the failure lines, which begin with the same text, do not
    // match here.
    EXPECT_FALSE(log_.has("Qiv ------ C++ call java TapTap"));
}

TEST_F(QivmanagerTest, WithNoHostInstalledTheCallIsSkipped) {
    // Replaces the host that SetUp installed. host_ still exists, so its counter can show that
    // nothing reached it.
    engine::HostBridge::set(nullptr);
    QivCallJava("ShowVideo");
    EXPECT_TRUE(log_.has("Qiv ------ C++ call java ShowVideo faild!"));
    EXPECT_EQ(host_.callAttempts, 0);
}

TEST_F(QivmanagerTest, EachSwitchCodeSetsOnlyItsFlag) {
    struct Case {
        int code;
        bool tapTap, ownQuit, debugUnlock;
    };
    // Compared with the defaults false, true, false: 98 turns on the first flag, 99 turns off the
    // second and 100 turns on the third.
    const Case cases[] = {
        {98, true, true, false},
        {99, false, false, false},
        {100, false, true, true},
    };
    for (const Case& c : cases) {
        // A new manager for each code, otherwise the flags of earlier rows would add up.
        Qivmanager m;
        m.JavaCallBack(c.code);
        EXPECT_EQ(m.tapTapEnabled, c.tapTap) << c.code;
        EXPECT_EQ(m.ownQuitDialog, c.ownQuit) << c.code;
        EXPECT_EQ(m.debugUnlockEnabled, c.debugUnlock) << c.code;
        EXPECT_TRUE(log_.has("Qiv ------ C call C++ " + std::to_string(c.code))) << c.code;
    }
    EXPECT_TRUE(host_.commands.empty());
}

TEST_F(QivmanagerTest, CodeOneStartsTheRewardBurstThenTellsTheHost) {
    GameManager* gm = GameManager::GetInstance();
    // Any non-zero start would do; it makes the later 0 a visible change. The game state is
    // shared, so a test that depends on the interval sets it first.
    gm->SetCreateTiming(10);
    int timingWhenSent = -1;
    // Reads the interval at the moment the command reaches the host. A result of 0 proves that the
    // burst had already begun, while the initial -1 would mean that no command came.
    host_.onCommand = [&](const std::string&) { timingWhenSent = gm->GetCreateTiming(); };

    manager_.JavaCallBack(1);
    EXPECT_EQ(gm->GetCreateTiming(), 0);
    EXPECT_EQ(host_.commands, std::vector<std::string>{"ShowVideoOnYes"});
    EXPECT_EQ(timingWhenSent, 0);
    const int logged = log_.indexOf("Qiv ------ C call C++ 1");
    ASSERT_GE(logged, 0);
    EXPECT_GT(log_.indexOf("Qiv ------ C++ call java ShowVideoOnYes"), logged);

    // A second watch during the burst keeps the interval at 0.
    manager_.JavaCallBack(1);
    EXPECT_EQ(gm->GetCreateTiming(), 0);
    EXPECT_EQ(host_.commands, (std::vector<std::string>{"ShowVideoOnYes", "ShowVideoOnYes"}));
}

TEST_F(QivmanagerTest, CodeFiftyRunsTheBackgroundHookThenEnds) {
    // The director cannot be started again once ended (a repeated run of this program).
    if (engine::Director::getInstance()->isEnded())
        GTEST_SKIP() << "the director ended earlier in this process";
    // Must exist before the code is delivered, since its hook is what the test observes.
    offertest::RecordingApp app;
    manager_.JavaCallBack(50);
    EXPECT_EQ(app.backgroundCalls, 1);
    // Together with the next check this fixes the order: the director was still running inside the
    // hook and had ended once the callback returned.
    EXPECT_FALSE(app.endedAtBackground);
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
    EXPECT_TRUE(host_.commands.empty());
}

TEST_F(QivmanagerTest, OtherCodesOnlyLog) {
    // Present only to show that none of these codes reaches the background hook.
    offertest::RecordingApp app;
    GameManager* gm = GameManager::GetInstance();
    gm->SetCreateTiming(10);
    // Mostly the neighbours of the codes that act: 0 and 2 around 1, 49 and 51 around 50, 97 and
    // 101 around 98 to 100. A range check that is off by one would show up here.
    for (int code : {0, 2, 15, 49, 51, 97, 101, -1}) {
        Qivmanager m;
        m.JavaCallBack(code);
        EXPECT_FALSE(m.tapTapEnabled) << code;
        EXPECT_TRUE(m.ownQuitDialog) << code;
        EXPECT_FALSE(m.debugUnlockEnabled) << code;
        EXPECT_TRUE(log_.has("Qiv ------ C call C++ " + std::to_string(code))) << code;
    }
    // Still the 10 set above, so no code in the list started the reward burst.
    EXPECT_EQ(gm->GetCreateTiming(), 10);
    EXPECT_EQ(app.backgroundCalls, 0);
    EXPECT_TRUE(host_.commands.empty());
}

}  // namespace
