#pragma once

namespace pelko {

// Whether the options window is open; its switches show the music and effects settings, so the
// desktop's mute key keeps its hands off them meanwhile. Reads the menu bar's open window, the
// same that the dump's "window" reports.
bool optionsWindowOpen();

// The desktop's M key: music and effects off together when either sounds, else both on. Flips
// the settings the options window flips ("Bgm", "Se") with the same volumes, and keeps them.
// Ignored while the options window is open. Returns whether anything changed.
bool toggleMute();

}  // namespace pelko
