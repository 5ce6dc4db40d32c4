// SdlGraphicsBackend's native message boxes.
#include <SDL.h>

#include "engine/backend/sdl/SdlBackendImpl.h"
#include "engine/core/Log.h"

namespace engine {

using sdl::kTag;

// Shows a two-button SDL message box attached to the backend's window and turns the outcome into a
// bool: only the id of the Yes button, 1, gives true.
bool SdlGraphicsBackend::askYesNo(const std::string& title, const std::string& message) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = impl_->window;
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        log(kTag, "cannot show the message box: %s", SDL_GetError());
        return false;
    }
    // SDL can report -1 when the box is closed without a button, so this compares with 1 rather
    // than testing for non-zero.
    return pressed == 1;
}

}  // namespace engine
