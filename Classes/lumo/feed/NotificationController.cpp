/*
 * Downloads a JSON feed of numbered announcements and turns it into entities for the delegate.
 * fetchNotification checks the network and sends a GET; the client's answer goes to
 * receivedNotificationResponce, which checks the response, the status and the JSON before it reads
 * any entry. The failed checks all end in fail. The server address is shared by all controllers,
 * so a change applies to whichever one fetches next.
 */
#include "lumo/feed/NotificationController.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/JsonDocument.h"
#include "lumo/util/Util.h"

namespace lumo {
namespace {

constexpr const char* kTag = "lumo";

// Built on the first call, so it can be set or read even while other statics are still being
// initialized.
std::string& serverAddress() {
    static std::string address = NotificationController::kDefaultServer;
    return address;
}

}  // namespace

NotificationController* NotificationController::create() {
    return engine::createNode<NotificationController>();
}

bool NotificationController::init() {
    return engine::Node::init();
}

void NotificationController::setServerAddress(const std::string& address) {
    std::string a = address;
    // "https://host/" and "https://host" name the same server.
    while (!a.empty() && a.back() == '/') a.pop_back();
    serverAddress() = a;
}

const std::string& NotificationController::getServerAddress() {
    return serverAddress();
}

std::string NotificationController::notificationFeedUrl() {
    return serverAddress() + kFeedPath;
}

// The null list tells a failure apart from a feed that was read but holds nothing.
void NotificationController::fail() {
    if (delegate_) delegate_->onNotificationReceived(false, nullptr);
}

void NotificationController::fetchNotification() {
    engine::log(kTag, "NotificationController::fetchNotification");
    // Without a network the delegate is called before fetchNotification returns, so the caller
    // must be ready for the answer before it asks.
    if (!Util::isEnableUseNetwork()) {
        fail();
        return;
    }
    auto* request = new engine::HttpRequest();
    request->setUrl(notificationFeedUrl());
    request->setRequestType(engine::HttpRequest::Type::GET);
    // The lambda holds this as a plain pointer, which does not keep the controller alive; passing
    // this as the target as well is what ties the answer to the controller.
    request->setResponseCallback(this, [this](engine::HttpClient* client, engine::HttpResponse* response) {
        receivedNotificationResponce(client, response);
    });
    engine::HttpClient::getInstance()->send(request);
    // The client keeps the request until it answers.
    request->release();
}

void NotificationController::receivedNotificationResponce(engine::HttpClient* /*client*/,
                                                          engine::HttpResponse* response) {
    engine::log(kTag, "NotificationController::receivedNotificationResponce");
    if (!response) {
        engine::log(kTag, "response is NULL");
        fail();
        return;
    }
    const std::vector<char>* data = response->getResponseData();
    // The received bytes need not end in a zero, so they are copied by range; the string can then
    // be logged with %s and parsed.
    std::string body = data ? std::string(data->begin(), data->end()) : std::string();
    long code = response->getResponseCode();
    // Only 200 counts as success; a 204 or a 304 is reported as a failure as well.
    if (code != 200) {
        if (data && !data->empty())
            engine::log(kTag, "Notification error stscode=%ld entity=%s", code, body.c_str());
        else
            engine::log(kTag, "Notification error stscode=%ld", code);
        fail();
        return;
    }
    engine::log(kTag, "Notification success stscode=%ld entity=%s", code, body.c_str());

    engine::JsonDocument json;
    std::string why;
    if (!json.parse(body, &why)) {
        // A broken feed is a failed fetch, not an empty one.
        engine::log(kTag, "Notification body is not JSON: %s", why.c_str());
        fail();
        return;
    }
    // Valid JSON may also be an array or a bare value, which has no named fields to read.
    if (!json.isObject()) {
        engine::log(kTag, "Notification body is not a JSON object");
        fail();
        return;
    }
    // A missing "num" counts as 0 and gives a successful but empty list.
    int n = json.getInt("num", 0);
    std::vector<NotificationEntity> entries;
    // The fields are numbered from 1: "url1", "caption1", "appid1" and so on. With num 3 and an
    // empty "caption2", the delegate gets one entry and the third is never read.
    for (int i = 1; i <= n; ++i) {
        std::string number = std::to_string(i);
        std::string url = json.getString("url" + number);
        std::string caption = json.getString("caption" + number);
        std::string appid = json.getString("appid" + number);
        engine::log(kTag, "caption=%s", caption.c_str());
        engine::log(kTag, "url=%s", url.c_str());
        engine::log(kTag, "appid=%s", appid.c_str());
        // The first incomplete entry ends the list.
        if (url.empty() || caption.empty() || appid.empty()) break;
        entries.emplace_back(caption, url, appid);
    }
    if (delegate_) delegate_->onNotificationReceived(true, &entries);
}

}  // namespace lumo
