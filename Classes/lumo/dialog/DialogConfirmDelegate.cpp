/*
 * Takes a dying delegate out of Dialog's table, so a later answer cannot reach it.
 */
#include "lumo/dialog/DialogConfirmDelegate.h"

#include "lumo/dialog/Dialog.h"

namespace lumo {

DialogConfirmDelegate::~DialogConfirmDelegate() {
    Dialog::delegateHandles().releaseAll(this);
}

}  // namespace lumo
