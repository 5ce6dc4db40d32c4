/*
 * Shows a host confirmation dialog and brings the answer back by number instead of by pointer.
 * showConfirm enters the dialog and the delegate in two tables and sends the two handles along;
 * the host returns them to onConfirmClickListener, which looks the delegate up. The destructors
 * take dying objects out of the tables, so a late answer finds no one rather than a dangling
 * pointer.
 */
#include "lumo/dialog/Dialog.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"
#include "lumo/util/UtilImpl.h"

namespace lumo {
namespace {
constexpr const char* kDialogClass = "jp/co/vandu/pelko/Dialog";
constexpr const char* kShowConfirm = "showConfirm";
// Two strings and two ints: title, message, dialog handle, delegate handle. The argument list in
// showConfirm has to keep this order.
constexpr const char* kShowConfirmSignature = "(Ljava/lang/String;Ljava/lang/String;II)V";
constexpr const char* kListener = "Java_jp_co_vandu_lumobase_Dialog_onConfirmClickListener";

unsigned hex(int handle) {
    return static_cast<unsigned>(handle);
}
}  // namespace

engine::HandleTable<Dialog>& Dialog::dialogHandles() {
    static auto* table = new engine::HandleTable<Dialog>("dialog");
    return *table;
}

engine::HandleTable<DialogConfirmDelegate>& Dialog::delegateHandles() {
    static auto* table = new engine::HandleTable<DialogConfirmDelegate>("dialog delegate");
    return *table;
}

// Several requests may still be waiting for an answer, so all handles of this dialog go, not just
// the latest.
Dialog::~Dialog() {
    dialogHandles().releaseAll(this);
}

void Dialog::showConfirm(const char* title, const char* message, DialogConfirmDelegate* d) {
    // A std::string must not be built from a null pointer, so a null text becomes an empty one.
    const std::string t = title ? title : "";
    const std::string m = message ? message : "";
    delegate = d;
    const int self = dialogHandles().add(this);
    const int del = delegateHandles().add(d);
    engine::log(LUMO_LOG_TAG, "Dialog::showConfirm title=%s message=%s delegate=0x%08x", t.c_str(), m.c_str(),
                hex(del));
    engine::HostBridge* host = engine::HostBridge::get();
    if (host->lookupStatic(kDialogClass, kShowConfirm, kShowConfirmSignature)) {
        host->callStatic(kDialogClass, kShowConfirm, kShowConfirmSignature, {t, m, self, del});
    } else {
        // No dialog, so no answer will ever bring the handles back.
        dialogHandles().release(self);
        delegateHandles().release(del);
    }
    engine::log(LUMO_LOG_TAG, "Dialog::showConfirm out");
}

void Dialog::onConfirmClickListener(int position, int dialogHandle, int delegateHandle) {
    engine::log(LUMO_LOG_TAG, "%s in pos=%d self=0x%08x delegate=0x%08x", kListener, position,
                hex(dialogHandle), hex(delegateHandle));
    // The answer uses only the delegate; the dialog's handle has done its work.
    dialogHandles().release(dialogHandle);
    if (delegateHandle != 0) {
        // The delegate is found by the handle of this very request, so a later showConfirm with
        // another delegate does not redirect the answer.
        if (DialogConfirmDelegate* d = delegateHandles().take(delegateHandle)) d->onConfirmClick(position);
    }
    engine::log(LUMO_LOG_TAG, "%s out", kListener);
}

}  // namespace lumo
