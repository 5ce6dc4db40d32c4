#pragma once

#include <string>

namespace pelko {

// The F2 overlay's text: what the game already knows of the player's progress (types met, diary
// entries, NEETs in the house, the food's time left, the weapon in hand with its level and what
// its next upgrade does to its damage), one item a line, in the desktop's language. Reads the
// game's state and store only; "" before the house is loaded.
std::string progressText();

}  // namespace pelko
