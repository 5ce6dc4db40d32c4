#pragma once

#include "engine/core/Types.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// The back key's quit confirmation, shared by the title and the main scene: a panel with a
// "yes" and a "no" button. Each scene keeps the three sprites (null while hidden); these
// operate on them.

// The back key: the game's own confirmation while the host has not asked for its dialog (shown
// once, a second key does nothing), otherwise "Quit" sent to the host.
void QuitKeyReleased(engine::Node* layer, engine::Sprite*& bg, engine::Sprite*& yes, engine::Sprite*& no);
// A touch while the confirmation is shown: "yes" saves (the enter-background hook) and ends the
// app, "no" hides it; anywhere else does nothing.
void QuitConfirmTouched(const engine::Vec2& point, engine::Sprite*& bg, engine::Sprite*& yes,
                        engine::Sprite*& no);
void RemoveQuitConfirm(engine::Sprite*& bg, engine::Sprite*& yes, engine::Sprite*& no);
