/*
 * Fetches the notification feed once from the command line, prints each entry as three
 * tab-separated columns and turns the outcome into an exit status. The calling thread runs the
 * scheduler's queue itself until the delegate reports that it is done.
 */
#include <chrono>
#include <cstdio>
#include <thread>

#include "desktop/DesktopHost.h"
#include "desktop/Harness.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "lumo/feed/NotificationController.h"

namespace pelko {
namespace {

// One field of a line: a tab or line break inside it would shift the columns.
std::string field(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return out;
}

class PrintingDelegate : public lumo::NotificationControllerDelegate {
public:
    void onNotificationReceived(bool success, const std::vector<lumo::NotificationEntity>* entries) override {
        done = true;
        ok = success;
        // Without a list nothing is printed, but the outcome above is already recorded.
        if (!entries) return;
        for (const lumo::NotificationEntity& e : *entries)
            std::printf("%s\t%s\t%s\n", field(e.caption).c_str(), field(e.url).c_str(),
                        field(e.appid).c_str());
        std::fflush(stdout);
    }
    bool done = false;
    bool ok = false;
};

}  // namespace

int runFetchFeed(const HarnessOptions& options) {
    DesktopHost host;
    engine::HostBridge::set(&host);
    // Server and certificate settings go in before the request is started.
    if (!options.feedServer.empty()) lumo::NotificationController::setServerAddress(options.feedServer);
    if (!options.feedCa.empty()) engine::HttpClient::getInstance()->setSSLVerification(options.feedCa);

    PrintingDelegate delegate;
    auto* controller = lumo::NotificationController::create();
    // This reference holds the controller through the wait; release() below gives it back.
    controller->retain();
    controller->setDelegate(&delegate);
    controller->fetchNotification();
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // Bounded by the client's timeouts: every request ends in an answer or a failure.
    while (!delegate.done) {
        scheduler->runMainThreadQueue();
        // Checked again so that an answer from this pass ends the loop without another sleep.
        if (!delegate.done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    controller->release();
    // The client goes first, then the queue runs once more for work still waiting, while the
    // delegate and host on this stack frame exist. The host is unregistered last, as its pointer
    // would dangle after the return.
    engine::HttpClient::destroyInstance();
    scheduler->runMainThreadQueue();
    engine::AutoreleasePool::getInstance().drain();
    engine::HostBridge::set(nullptr);
    return delegate.ok ? 0 : 1;
}

}  // namespace pelko
