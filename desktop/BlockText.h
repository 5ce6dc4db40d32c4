#pragma once

#include <string>

#include "engine/core/Node.h"

namespace pelko {

// Upper-case letters, digits and a little punctuation drawn as blocks of colour (3 × 5 cells a
// letter), for the desktop's placeholder overlays: the engine has no font of its own. `cell` is
// a cell's side in design points; the text's bottom left is at the node's origin. Characters it
// does not know are drawn as spaces.
engine::Node* createBlockText(const std::string& text, float cell, engine::Color4B color, float globalZ);
// The width createBlockText's text takes.
float blockTextWidth(const std::string& text, float cell);

}  // namespace pelko
