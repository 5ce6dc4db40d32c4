/*
 * Withdraws a dying delegate from Dialog's handle table, under every handle it has.
 */
#include "lumo/DialogConfirmDelegate.h"

#include "lumo/Dialog.h"

namespace lumo {

DialogConfirmDelegate::~DialogConfirmDelegate() {
    Dialog::delegateHandles().releaseAll(this);
}

}  // namespace lumo
