/*
 * Checks the HTTP client against a server on the local machine, and the JSON reader on short
 * texts. Answers reach a test through the scheduler's main-thread queue, so no callback runs until
 * the test pumps that queue itself. This lets a test send several requests, or drop a node, before
 * the first answer can be delivered. The callbacks refer to the test's locals, so none may run
 * once the test body has returned.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../../support/LoopbackServer.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/JsonDocument.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

// Runs the callbacks on the calling thread, until the condition holds or ten seconds have passed.
// It does not report a timeout, so the caller has to check the outcome afterwards. The steady
// clock keeps the limit independent of changes to the system time.
void pump(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end) {
        engine::Director::getInstance()->getScheduler()->runMainThreadQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

class HttpClientTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The client goes first because a destroyed client calls nobody back. What it left in the
        // queue is then run off, and the pool is drained last, so the next test starts with
        // nothing pending.
        HttpClient::destroyInstance();
        engine::Director::getInstance()->getScheduler()->runMainThreadQueue();
        engine::AutoreleasePool::getInstance().drain();
    }

    void get(const std::string& url, engine::Node* target, std::function<void(HttpResponse*)> fn) {
        auto* r = new HttpRequest();
        r->setUrl(url);
        // Each callback is wrapped, so every answer in these tests is also checked for the right
        // client and the right thread.
        r->setResponseCallback(target, [fn, this](HttpClient* c, HttpResponse* res) {
            EXPECT_EQ(c, HttpClient::getInstance());
            EXPECT_EQ(std::this_thread::get_id(), mainThread_);
            fn(res);
        });
        HttpClient::getInstance()->send(r);
        // Gives up the reference that came with new. The transfer is still under way, so from here
        // on the request lives by the client's own reference.
        r->release();
    }

    pelko_test::LoopbackServer server_;
    std::thread::id mainThread_ = std::this_thread::get_id();
};

TEST_F(HttpClientTest, AnswersArriveOnTheMainThreadInTheOrderSent) {
    ASSERT_EQ(server_.error(), "");
    std::vector<std::string> bodies;
    std::vector<long> codes;
    for (const char* c : {"echo-a", "notfound", "echo-b", "echo-c"}) {
        get(server_.address(c), nullptr, [&](HttpResponse* r) {
            // Holds for the 404 too: success means that the transfer was completed, whatever the
            // status says.
            EXPECT_TRUE(r->isSucceed());
            codes.push_back(r->getResponseCode());
            bodies.emplace_back(r->getResponseData()->begin(), r->getResponseData()->end());
        });
    }
    pump([&] { return bodies.size() == 4; });
    EXPECT_EQ(bodies, (std::vector<std::string>{"echo-a", "no such feed", "echo-b", "echo-c"}));
    EXPECT_EQ(codes, (std::vector<long>{200, 404, 200, 200}));
}

TEST_F(HttpClientTest, FailedTransfersHaveNoStatusNoBodyAndAReason) {
    ASSERT_EQ(server_.error(), "");
    // One second makes the silent server fail well within the ten seconds that pump() waits.
    HttpClient::getInstance()->setTimeoutForRead(1);
    struct Case {
        std::string url;
        // A part of the expected error text. Leaving out the first letter, as in "onnect", lets it
        // match with a capital or a small one.
        const char* reason;
    } cases[] = {
        {server_.address("huge"), "response larger than 1048576 bytes"},
        {server_.address("loop"), "redirects"},
        {server_.address("silent"), "timed out"},
        // Nothing listens on port 1.
        {"http://127.0.0.1:1/x", "onnect"},
        {"ftp://127.0.0.1/x", "rotocol"},
    };
    int answered = 0;
    for (const Case& c : cases) {
        get(c.url, nullptr, [&, c](HttpResponse* r) {
            SCOPED_TRACE(c.url);
            EXPECT_FALSE(r->isSucceed());
            EXPECT_EQ(r->getResponseCode(), 0);
            EXPECT_TRUE(r->getResponseData()->empty());
            EXPECT_NE(r->getErrorBuffer().find(c.reason), std::string::npos) << r->getErrorBuffer();
            ++answered;
        });
    }
    pump([&] { return answered == 5; });
    EXPECT_EQ(answered, 5);
}

TEST_F(HttpClientTest, HttpsNeverRedirectsToPlainHttp) {
    pelko_test::LoopbackServer tls(true);
    ASSERT_EQ(tls.error(), "");
    // Without the server's own certificate authority the transfer would already fail at the
    // certificate and never get to the redirect.
    HttpClient::getInstance()->setSSLVerification(tls.caFile());
    std::string error;
    bool answered = false;
    get(tls.address("downgrade"), nullptr, [&](HttpResponse* r) {
        answered = true;
        EXPECT_FALSE(r->isSucceed());
        error = r->getErrorBuffer();
    });
    pump([&] { return answered; });
    ASSERT_TRUE(answered);
    // Refused before any connection is tried (nothing listens on port 1 anyway).
    EXPECT_NE(error.find("rotocol \"http\""), std::string::npos) << error;
    // The server saw the first request and nothing after it, so the redirect was not followed back
    // to it either.
    EXPECT_EQ(tls.requests().size(), 1u);
}

TEST_F(HttpClientTest, NoCallbackOnceOnlyTheRequestHoldsItsNode) {
    ASSERT_EQ(server_.error(), "");
    auto* kept = engine::Node::create();
    kept->retain();
    auto* dropped = engine::Node::create();
    dropped->retain();
    std::vector<std::string> calls;
    get(server_.address("echo-dropped"), dropped, [&](HttpResponse*) { calls.push_back("dropped"); });
    get(server_.address("echo-kept"), kept, [&](HttpResponse*) { calls.push_back("kept"); });
    dropped->release();
    // The node's other reference was in the pool. After this only the request still holds it,
    // while the kept node has the reference retained above.
    engine::AutoreleasePool::getInstance().drain();
    // Answers come in the order sent, so once the kept one has arrived, the dropped one has had
    // its turn.
    pump([&] { return !calls.empty(); });
    EXPECT_EQ(calls, std::vector<std::string>{"kept"});
    kept->release();
}

TEST_F(HttpClientTest, DestroyingTheClientAbandonsATransferWithoutCallingBack) {
    ASSERT_EQ(server_.error(), "");
    bool called = false;
    get(server_.address("silent"), nullptr, [&](HttpResponse*) { called = true; });
    get(server_.address("echo-queued"), nullptr, [&](HttpResponse*) { called = true; });
    // Wait until the first request is at the server, then go.
    pump([&] { return !server_.requests().empty(); });
    auto start = std::chrono::steady_clock::now();
    HttpClient::destroyInstance();
    // The client has to break off the silent transfer and not wait for an answer that does not
    // come.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // A callback that had been queued before the client went would show itself here.
    engine::Director::getInstance()->getScheduler()->runMainThreadQueue();
    EXPECT_FALSE(called);
}

TEST(JsonDocumentTest, ReadsStringAndIntegerMembersWithDefaults) {
    engine::JsonDocument doc;
    ASSERT_TRUE(doc.parse(R"({"s": "text", "i": 7, "f": 1.5, "big": 99999999999, "neg": -99999999999,
                             "n": null, "is": "7", "si": 3})"));
    EXPECT_EQ(doc.getString("s"), "text");
    EXPECT_EQ(doc.getString("i", "d"), "d") << "a number is not a string";
    EXPECT_EQ(doc.getString("absent", "d"), "d");
    EXPECT_EQ(doc.getInt("i"), 7);
    EXPECT_EQ(doc.getInt("f", -1), -1) << "a fraction is not an integer";
    EXPECT_EQ(doc.getInt("is", -1), -1);
    EXPECT_EQ(doc.getInt("n", -1), -1);
    // The value does not fit in an int and is held at the nearest limit: 99999999999 becomes
    // 2147483647.
    EXPECT_EQ(doc.getInt("big"), INT_MAX);
    EXPECT_EQ(doc.getInt("neg"), INT_MIN);

    std::string why;
    EXPECT_FALSE(doc.parse("{\"a\": ", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(doc.getInt("i", 4), 4) << "a failed parse leaves nothing behind";
    ASSERT_TRUE(doc.parse("[1]"));
    // An array is valid JSON, so parsing succeeds, but it has no named members. "0" is not taken
    // as an index, and the default comes back.
    EXPECT_FALSE(doc.isObject());
    EXPECT_EQ(doc.getString("0", "d"), "d");
}

}  // namespace
