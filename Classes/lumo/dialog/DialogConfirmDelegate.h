#pragma once

namespace lumo {

// Receives the button the player pressed in a host confirmation dialog.
class DialogConfirmDelegate {
public:
    // A delegate that goes away before its answer arrives is forgotten: the answer only logs.
    virtual ~DialogConfirmDelegate();
    // position: the host's number for the pressed button.
    virtual void onConfirmClick(int position) = 0;
};

}  // namespace lumo
