#include "desktop/DesktopNotifications.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"

#ifdef PELKO_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

namespace pelko {

namespace {
constexpr const char* kTag = "desktop";
}  // namespace

struct DesktopNotifications::Impl {
#ifdef PELKO_HAVE_LIBNOTIFY
    bool ready = false;
    std::map<int, NotifyNotification*> shown;
#endif
};

DesktopNotifications::DesktopNotifications(bool desktopSession) : impl_(new Impl), desktop_(desktopSession) {}

DesktopNotifications::~DesktopNotifications() {
#ifdef PELKO_HAVE_LIBNOTIFY
    for (auto& [tag, n] : impl_->shown) g_object_unref(n);
    if (impl_->ready) notify_uninit();
#endif
    delete impl_;
}

void DesktopNotifications::schedule(int tag, const std::string& message, int64_t dueClock) {
    cancel(tag);
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back({tag, message, dueClock, false});
}

void DesktopNotifications::cancel(int tag) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [tag](const Entry& e) { return e.tag == tag; }),
        entries_.end());
#ifdef PELKO_HAVE_LIBNOTIFY
    // A notification already on the desktop is withdrawn.
    if (auto it = impl_->shown.find(tag); it != impl_->shown.end()) {
        notify_notification_close(it->second, nullptr);
        g_object_unref(it->second);
        impl_->shown.erase(it);
    }
#endif
}

void DesktopNotifications::poll(int64_t now) {
    if (!desktop_) return;
    std::lock_guard<std::mutex> lock(mutex_);
    for (Entry& e : entries_) {
        if (e.shown || now < e.dueClock) continue;
        e.shown = true;
#ifdef PELKO_HAVE_LIBNOTIFY
        if (!impl_->ready && !(impl_->ready = notify_init("pelko"))) {
            engine::log(kTag, "no desktop notification service; not shown: %s", e.message.c_str());
            continue;
        }
        NotifyNotification* n = notify_notification_new("pelko", e.message.c_str(), nullptr);
        GError* error = nullptr;
        if (!notify_notification_show(n, &error)) {
            engine::log(kTag, "no desktop notification service (%s); not shown: %s",
                        error ? error->message : "unknown", e.message.c_str());
            if (error) g_error_free(error);
            g_object_unref(n);
            continue;
        }
        impl_->shown[e.tag] = n;
#else
        engine::log(kTag, "this build shows no desktop notifications; not shown: %s", e.message.c_str());
#endif
    }
}

std::vector<DesktopNotifications::Entry> DesktopNotifications::entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
}

}  // namespace pelko
