/*
 * Holds messages until the game's clock reaches their due time, then shows them through libnotify,
 * which is loaded at the first one due. An entry stays in the list after it is shown, and its
 * libnotify object is kept under the same tag so that a cancel can withdraw it. Scheduling a tag
 * again replaces what it had. One mutex guards the list and the objects.
 */
#include "desktop/DesktopNotifications.h"

#include <algorithm>
#include <map>

#include <libnotify/notify.h>

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

namespace pelko {

namespace {
constexpr const char* kTag = "desktop";

// libnotify (and the GLib it links), opened when the first notification is due: linked, they
// would be loaded at every start for a service most runs never use.
struct NotifyApi {
    engine::SharedLibrary library;
    // decltype takes the types from the headers without using the functions, so nothing here needs
    // linking.
    decltype(&notify_init) init = nullptr;
    decltype(&notify_uninit) uninit = nullptr;
    decltype(&notify_notification_new) notificationNew = nullptr;
    decltype(&notify_notification_show) show = nullptr;
    decltype(&notify_notification_close) close = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    decltype(&g_error_free) errorFree = nullptr;

    // Null (logged) when the library cannot be opened or lacks a function.
    static const NotifyApi* get() {
        // Loaded once for the whole run, and a failure is remembered too. The static object keeps
        // the library open for as long as the pointers are in use.
        static NotifyApi api;
        static const bool ok = api.load();
        return ok ? &api : nullptr;
    }

private:
    bool load() {
        // Stops at the first step that fails, so the error logged is that step's.
        bool ok = library.open({"libnotify.so.4"}) && library.resolve(init, "notify_init") &&
                  library.resolve(uninit, "notify_uninit") &&
                  library.resolve(notificationNew, "notify_notification_new") &&
                  library.resolve(show, "notify_notification_show") &&
                  library.resolve(close, "notify_notification_close") &&
                  library.resolve(objectUnref, "g_object_unref") &&
                  library.resolve(errorFree, "g_error_free");
        if (!ok) engine::log(kTag, "cannot use libnotify: %s", library.error().c_str());
        return ok;
    }
};
}  // namespace

struct DesktopNotifications::Impl {
    const NotifyApi* api = nullptr;  // once a notification was due
    // Set once notify_init has succeeded; only then does the destructor call notify_uninit.
    bool ready = false;
    // Owns one reference to each object. An entry here implies that api is set, so cancel and the
    // destructor use it unchecked.
    std::map<int, NotifyNotification*> shown;
};

DesktopNotifications::DesktopNotifications(bool desktopSession) : impl_(new Impl), desktop_(desktopSession) {}

// Drops the references without closing the notifications, and does so before libnotify is shut
// down.
DesktopNotifications::~DesktopNotifications() {
    for (auto& [tag, n] : impl_->shown) impl_->api->objectUnref(n);
    if (impl_->ready) impl_->api->uninit();
    delete impl_;
}

void DesktopNotifications::schedule(int tag, const std::string& message, int64_t dueClock) {
    // Must come before the lock: cancel takes the same mutex, which cannot be locked twice by one
    // thread.
    cancel(tag);
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back({tag, message, dueClock, false});
}

void DesktopNotifications::cancel(int tag) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [tag](const Entry& e) { return e.tag == tag; }),
        entries_.end());
    // A notification already on the desktop is withdrawn.
    if (auto it = impl_->shown.find(tag); it != impl_->shown.end()) {
        impl_->api->close(it->second, nullptr);
        impl_->api->objectUnref(it->second);
        impl_->shown.erase(it);
    }
}

void DesktopNotifications::poll(int64_t now) {
    // Without a desktop session the entries stay listed and are never marked as shown.
    if (!desktop_) return;
    std::lock_guard<std::mutex> lock(mutex_);
    for (Entry& e : entries_) {
        // Due at 100 means shown by the first poll with now at 100 or more; a late poll still
        // shows it.
        if (e.shown || now < e.dueClock) continue;
        // Marked before the attempt, so a failure is logged once and not repeated at each poll.
        e.shown = true;
        if (!impl_->api && !(impl_->api = NotifyApi::get())) {
            engine::log(kTag, "no desktop notifications without libnotify; not shown: %s", e.message.c_str());
            continue;
        }
        const NotifyApi& api = *impl_->api;
        // A failed start is tried again for the next entry due, while this one is given up.
        if (!impl_->ready && !(impl_->ready = api.init("pelko"))) {
            engine::log(kTag, "no desktop notification service; not shown: %s", e.message.c_str());
            continue;
        }
        NotifyNotification* n = api.notificationNew("pelko", e.message.c_str(), nullptr);
        GError* error = nullptr;
        if (!api.show(n, &error)) {
            engine::log(kTag, "no desktop notification service (%s); not shown: %s",
                        error ? error->message : "unknown", e.message.c_str());
            if (error) api.errorFree(error);
            api.objectUnref(n);
            continue;
        }
        // The reference passes to the map. The tag is free here, because schedule cancels the old
        // entry and its notification first.
        impl_->shown[e.tag] = n;
    }
}

// Returns a copy made under the lock, with the entries already shown included.
std::vector<DesktopNotifications::Entry> DesktopNotifications::entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
}

}  // namespace pelko
