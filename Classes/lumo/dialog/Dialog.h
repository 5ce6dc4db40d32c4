#pragma once

#include "engine/host/HandleTable.h"
#include "lumo/dialog/DialogConfirmDelegate.h"

namespace lumo {

// Asks the host to show a native confirmation dialog; the pressed button goes to the delegate
// sent with that request.
class Dialog {
public:
    Dialog() = default;
    ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // The delegate is not owned and replaces the previous one. Null shows the dialog with no one
    // to answer to.
    void showConfirm(const char* title, const char* message, DialogConfirmDelegate* delegate);
    DialogConfirmDelegate* getDelegate() const { return delegate; }

    // The host's answer, on the main thread (the export posts it here): the handles that went
    // with the request come back.
    static void onConfirmClickListener(int position, int dialogHandle, int delegateHandle);

    static engine::HandleTable<Dialog>& dialogHandles();
    static engine::HandleTable<DialogConfirmDelegate>& delegateHandles();

private:
    DialogConfirmDelegate* delegate = nullptr;
};

}  // namespace lumo
