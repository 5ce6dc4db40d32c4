/*
 * Checks how the notification feed is fetched, parsed and handed to a delegate, using real HTTP
 * against a loopback server. The name of a test case becomes the first part of the request path,
 * and the server picks its answer by it. With the network on, the answer comes later than the
 * fetch call, so the tests pump until the delegate or the log shows the outcome. Server address,
 * HTTP client and host bridge are process-wide, which is why they are set before a test and put
 * back after it.
 */
#include "lumo/feed/NotificationController.h"

#include <gtest/gtest.h>

#include <memory>

#include "../../support/LoopbackServer.h"
#include "../FrameworkTestSupport.h"
#include "engine/core/Ref.h"
#include "engine/host/HostBridge.h"
#include "engine/net/HttpClient.h"

using lumo::NotificationController;
using lumo::NotificationEntity;
using pelko_test::LogCapture;
using pelko_test::LoopbackServer;

namespace {

// Keeps the last answer and the number of answers. hadList is stored apart from entries because a
// null list (failure) and an empty one (a feed with nothing in it) would otherwise look the same.
struct RecordingDelegate : lumo::NotificationControllerDelegate {
    int calls = 0;
    bool success = false;
    bool hadList = false;
    std::vector<NotificationEntity> entries;
    void onNotificationReceived(bool s, const std::vector<NotificationEntity>* e) override {
        ++calls;
        success = s;
        hadList = e != nullptr;
        // Copies the entries so the test can read them after the callback has returned. Null
        // clears the vector, so nothing from an earlier answer lingers.
        entries = e ? *e : std::vector<NotificationEntity>{};
    }
};

class FeedTest : public ::testing::Test {
protected:
    // One server serves the whole suite, so its request list grows from test to test. Compare
    // counts with an earlier reading, or look at the last request.
    static void SetUpTestSuite() { server_ = new LoopbackServer(); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override {
        // If this fails, the rest of SetUp and the test body are skipped but TearDown still runs,
        // with controller_ still null.
        ASSERT_EQ(server_->error(), "");
        // The lambda reads network_ at the time of the call, so a test can switch the network off
        // after SetUp.
        host_.define("jp/co/vandu/pelko/UtilImpl", "isEnableUseNetwork", "()Z",
                     [this](const std::vector<engine::HostValue>&) -> engine::HostValue { return network_; });
        engine::HostBridge::set(&host_);
        engine::HttpClient::getInstance()->setTimeoutForConnect(5);
        // The "silent" case expects the log to say "timed out after 1", so that expectation
        // depends on this value.
        engine::HttpClient::getInstance()->setTimeoutForRead(1);
        controller_ = NotificationController::create();
        // As a parent would: the controller lives while the test holds it.
        controller_->retain();
    }

    void TearDown() override {
        if (controller_) controller_->release();
        // The client goes first, then the queue runs what it had already posted, and then the pool
        // drops the objects that were waiting in it.
        engine::HttpClient::destroyInstance();
        engine::Director::getInstance()->getScheduler()->runMainThreadQueue();
        engine::AutoreleasePool::getInstance().drain();
        // host_ is a member of the fixture, so the bridge must not keep its address beyond the
        // test.
        engine::HostBridge::set(nullptr);
        NotificationController::setServerAddress(NotificationController::kDefaultServer);
    }

    // Fetches one case and waits for the answer to be handled.
    void fetch(const std::string& testCase) {
        // Meant for one fetch per test. The wait looks for a line in log_, which covers the whole
        // test, so a second call would find the first call's line and return at once.
        NotificationController::setServerAddress(server_->address(testCase));
        controller_->fetchNotification();
        ASSERT_TRUE(pelko_test::pumpUntil([&] { return log_.contains("receivedNotificationResponce"); }))
            << log_.all();
    }

    static LoopbackServer* server_;
    LogCapture log_;
    engine::InProcessHost host_;
    bool network_ = true;
    // Holds one reference of its own. A test that gives this up early must set it to null, or
    // TearDown releases it a second time.
    NotificationController* controller_ = nullptr;
    RecordingDelegate delegate_;
};

LoopbackServer* FeedTest::server_ = nullptr;

// One server case with the outcome it must have. An empty entries list goes with both success and
// failure; the success flag tells them apart.
struct FeedCase {
    const char* name;
    bool success;
    std::vector<NotificationEntity> entries;
    const char* logged;     // a line (or part of one) that must be logged
    const char* notLogged;  // and one that must not ("" for none)
};

TEST_F(FeedTest, EachAnswerReachesTheDelegateAsTheFeedRulesSay) {
    const NotificationEntity a{"New game", "https://example.com/a", "com.example.a"};
    // A feed with no count, or with a count of 0, is a success with an empty list, while a body
    // that is not a JSON object is a failure. In "gap" the caption of entry 2 is logged although
    // that entry is not delivered, so the delegate gets one entry out of three.
    const FeedCase cases[] = {
        {"missing", true, {}, "Notification success stscode=200 entity={\"other\": 1}", ""},
        {"zero", true, {}, "Notification success stscode=200 entity={\"num\": 0}", "caption="},
        {"one", true, {a}, "appid=com.example.a", ""},
        // Entry 2 has no app id: the list ends there, entry 3 is never read.
        {"gap", true, {{"First", "https://example.com/1", "app.one"}}, "caption=Second", "caption=Third"},
        {"redirect", true, {a}, "caption=New game", ""},
        {"notfound", false, {}, "Notification error stscode=404 entity=no such feed", "Notification success"},
        {"malformed", false, {}, "Notification body is not JSON", "caption="},
        {"array", false, {}, "Notification body is not a JSON object", ""},
        // Exactly the cap is a whole answer (and not JSON); one byte more is a failed transfer.
        {"cap", false, {}, "Notification body is not JSON", ""},
        {"huge", false, {}, "response larger than 1048576 bytes", "Notification success"},
        {"silent", false, {}, "timed out after 1", "Notification success"},
        {"loop", false, {}, "Maximum (5) redirects followed", ""},
    };
    for (const FeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the counter at the same address, so the wait below cannot be satisfied by the
        // previous case's answer.
        delegate_ = RecordingDelegate{};
        controller_->setDelegate(&delegate_);
        // A capture for this round alone. Lines from earlier cases would make the "must not be
        // logged" check fail.
        LogCapture log;
        NotificationController::setServerAddress(server_->address(c.name));
        controller_->fetchNotification();
        ASSERT_TRUE(pelko_test::pumpUntil([&] { return delegate_.calls > 0; })) << log.all();
        EXPECT_EQ(delegate_.calls, 1);
        EXPECT_EQ(delegate_.success, c.success);
        EXPECT_EQ(delegate_.hadList, c.success) << "a failure passes no list";
        // Has to stop the test on a mismatch, because the loop below indexes both vectors by the
        // expected size.
        ASSERT_EQ(delegate_.entries.size(), c.entries.size());
        for (size_t i = 0; i < c.entries.size(); ++i) {
            EXPECT_EQ(delegate_.entries[i].caption, c.entries[i].caption);
            EXPECT_EQ(delegate_.entries[i].url, c.entries[i].url);
            EXPECT_EQ(delegate_.entries[i].appid, c.entries[i].appid);
        }
        EXPECT_TRUE(log.contains(c.logged)) << log.all();
        if (*c.notLogged) {
            EXPECT_FALSE(log.contains(c.notLogged)) << log.all();
        }
    }
}

TEST_F(FeedTest, LogsEachStepOfASuccessfulFetchInOrder) {
    controller_->setDelegate(&delegate_);
    fetch("one");
    std::vector<std::string> lines;
    for (const std::string& l : log_.lines())
        if (l.rfind("http", 0) != 0) lines.push_back(l);
    std::string body =
        "{\"num\": 1, \"caption1\": \"New game\", \"url1\": \"https://example.com/a\", \"appid1\": "
        "\"com.example.a\"}";
    std::vector<std::string> expected = {
        "NotificationController::fetchNotification",
        "UtilImpl::isEnableUseNetwork in",
        "UtilImpl::isEnableUseNetwork out ret=1",
        "NotificationController::receivedNotificationResponce",
        "Notification success stscode=200 entity=" + body,
        "caption=New game",
        "url=https://example.com/a",
        "appid=com.example.a",
    };
    EXPECT_EQ(lines, expected);
    // "/one" comes from the address set for the case; the rest is the path the controller adds.
    EXPECT_EQ(server_->requests().back(), "/one/lumo/xml/notification_android.txt");
}

TEST_F(FeedTest, A404WithoutBodyLogsOnlyTheStatus) {
    controller_->setDelegate(&delegate_);
    fetch("notfound-empty");
    // Looks for the whole line: with no body the " entity=" part is left out, unlike in the
    // "notfound" case above.
    EXPECT_TRUE(log_.hasLine("Notification error stscode=404")) << log_.all();
    EXPECT_EQ(delegate_.calls, 1);
    EXPECT_FALSE(delegate_.success);
}

TEST_F(FeedTest, NoResponseAtAllFails) {
    // The first call has no delegate and must get by with logging. The second, with a delegate
    // set, must also report a failure without a list.
    controller_->receivedNotificationResponce(nullptr, nullptr);
    EXPECT_TRUE(log_.hasLine("response is NULL"));
    controller_->setDelegate(&delegate_);
    controller_->receivedNotificationResponce(nullptr, nullptr);
    EXPECT_EQ(delegate_.calls, 1);
    EXPECT_FALSE(delegate_.success);
    EXPECT_FALSE(delegate_.hadList);
}

TEST_F(FeedTest, NetworkSwitchedOffSendsNothingAndFails) {
    network_ = false;
    controller_->setDelegate(&delegate_);
    size_t before = server_->requests().size();
    NotificationController::setServerAddress(server_->address("one"));
    LogCapture log;
    controller_->fetchNotification();
    EXPECT_TRUE(log.hasLine("UtilImpl::isEnableUseNetwork out ret=0")) << log.all();
    // Answered at once, without a request.
    EXPECT_EQ(delegate_.calls, 1);
    EXPECT_FALSE(delegate_.success);
    EXPECT_FALSE(delegate_.hadList);
    // The condition is never true, so this pumps until its 0.3 limit runs out. That gives a stray
    // request or a second callback time to show up before the counts are checked.
    pelko_test::pumpUntil([] { return false; }, 0.3);
    EXPECT_EQ(server_->requests().size(), before);
    EXPECT_EQ(delegate_.calls, 1);
}

TEST_F(FeedTest, WithoutADelegateEveryPathOnlyLogs) {
    for (const char* c : {"one", "notfound", "malformed"}) {
        SCOPED_TRACE(c);
        LogCapture log;
        NotificationController::setServerAddress(server_->address(c));
        controller_->fetchNotification();
        // With no delegate to count calls, the log is the only sign that a fetch has ended. The
        // three texts cover a good answer, an HTTP error and a body that cannot be parsed.
        ASSERT_TRUE(pelko_test::pumpUntil([&] {
            return log.contains("Notification success") || log.contains("Notification error") ||
                   log.contains("not JSON");
        })) << log.all();
    }
    network_ = false;
    LogCapture log;
    controller_->fetchNotification();
    EXPECT_TRUE(log.hasLine("NotificationController::fetchNotification"));
}

TEST_F(FeedTest, AnswerForAControllerNobodyHoldsIsDropped) {
    // The delegate's layer owns the controller; both go before the answer arrives.
    auto* layer = engine::Node::create();
    // The test keeps the layer alive by its own reference until the release below, since nothing
    // else holds it as a parent.
    layer->retain();
    layer->addChild(controller_);
    auto delegate = std::make_unique<RecordingDelegate>();
    controller_->setDelegate(delegate.get());
    NotificationController::setServerAddress(server_->address("one"));
    controller_->fetchNotification();
    controller_->release();
    // The reference was just given back, so TearDown must find null here.
    controller_ = nullptr;
    layer->removeAllChildren();
    layer->release();
    delegate.reset();
    // Clears out what the pool still holds. A reference left there could keep the controller
    // alive, and the answer would then be delivered after all.
    engine::AutoreleasePool::getInstance().drain();
    // This line proves that the answer did arrive and was dropped. Without it, the check below
    // would also pass if the answer were merely late.
    ASSERT_TRUE(pelko_test::pumpUntil([&] { return log_.contains("its node is gone"); })) << log_.all();
    EXPECT_FALSE(log_.contains("receivedNotificationResponce"));
}

// Does its own set-up because it needs a TLS server in place of the suite's plain one. The same
// fetch is made twice, and only the certificate file given in between changes the outcome.
TEST(FeedTlsTest, HttpsIsVerifiedAgainstTheGivenAuthorityAndNeverWithoutIt) {
    LoopbackServer server(true);
    ASSERT_EQ(server.error(), "");
    engine::InProcessHost host;
    host.define("jp/co/vandu/pelko/UtilImpl", "isEnableUseNetwork", "()Z",
                [](const std::vector<engine::HostValue>&) -> engine::HostValue { return true; });
    engine::HostBridge::set(&host);
    LogCapture log;
    auto* controller = NotificationController::create();
    controller->retain();
    RecordingDelegate delegate;
    controller->setDelegate(&delegate);
    NotificationController::setServerAddress(server.address("one"));

    controller->fetchNotification();
    ASSERT_TRUE(pelko_test::pumpUntil([&] { return delegate.calls == 1; })) << log.all();
    EXPECT_FALSE(delegate.success) << "a certificate nobody vouches for is refused";
    // The handshake fails before any HTTP is sent, so the server has no request to record.
    EXPECT_TRUE(server.requests().empty());

    engine::HttpClient::getInstance()->setSSLVerification(server.caFile());
    controller->fetchNotification();
    // The delegate is not reset between the fetches, so the second answer is awaited as call
    // number 2.
    ASSERT_TRUE(pelko_test::pumpUntil([&] { return delegate.calls == 2; })) << log.all();
    EXPECT_TRUE(delegate.success) << log.all();
    ASSERT_EQ(delegate.entries.size(), 1u);
    EXPECT_EQ(delegate.entries[0].caption, "New game");

    controller->release();
    engine::HttpClient::destroyInstance();
    engine::AutoreleasePool::getInstance().drain();
    engine::HostBridge::set(nullptr);
    NotificationController::setServerAddress(NotificationController::kDefaultServer);
}

}  // namespace
