#pragma once

#include <string>

#include "engine/core/Node.h"
#include "lumo/feed/NotificationControllerDelegate.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

namespace lumo {

// Fetches the announcement feed and hands its entries to the delegate. A node, so that the
// answer finds it: once nothing holds the controller any more, the answer is dropped.
class NotificationController : public engine::Node {
public:
    static constexpr const char* kFeedPath = "/lumo/xml/notification_android.txt";
    static constexpr const char* kDefaultServer = "https://feed.lumo.invalid";

    static NotificationController* create();
    bool init() override;
    void setDelegate(NotificationControllerDelegate* delegate) { delegate_ = delegate; }
    NotificationControllerDelegate* getDelegate() const { return delegate_; }

    void fetchNotification();
    void receivedNotificationResponce(engine::HttpClient* client, engine::HttpResponse* response);

    // The feed server's address ("scheme://host[:port]"); the feed's path is appended to it.
    static void setServerAddress(const std::string& address);
    static const std::string& getServerAddress();
    static std::string notificationFeedUrl();

private:
    void fail();

    NotificationControllerDelegate* delegate_ = nullptr;
};

}  // namespace lumo
