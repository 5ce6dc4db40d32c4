#pragma once

#include <string>

namespace pelko {

// The F2 overlay's text: what the game already knows of the player's progress (types met, diary
// entries and what opens the next, NEETs in the house and those that came while away, the food's
// time left, the weapon in hand with its level and what its next level changes), one item a line,
// in the desktop's language. Reads the game's state and store only; "" before the house is loaded.
std::string progressText();

}  // namespace pelko
