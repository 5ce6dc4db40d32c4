/*
 * Builds text out of solid rectangles, so that a label needs no font. A string's characters are
 * looked up one at a time as 15-cell patterns, and a colour layer is made for each filled cell,
 * all under one root node that the caller places. Characters advance by four cells, three for the
 * letter and one for the gap, and the width function counts the same way, so a caller can centre a
 * text before or after building it.
 */
#include "desktop/BlockText.h"

#include <cctype>

#include "engine/core/Scene.h"

namespace pelko {
namespace {

// Five rows of three cells, top row first.
const char* glyph(char c) {
    // The cast keeps a negative char out of toupper, where it would be undefined. Lower-case
    // letters share the capitals' patterns.
    switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'A':
            return "010101111101101";
        case 'B':
            return "110101110101110";
        case 'C':
            return "011100100100011";
        case 'D':
            return "110101101101110";
        case 'E':
            return "111100110100111";
        case 'F':
            return "111100110100100";
        case 'G':
            return "011100101101011";
        case 'H':
            return "101101111101101";
        case 'I':
            return "111010010010111";
        case 'J':
            return "001001001101010";
        case 'K':
            return "101101110101101";
        case 'L':
            return "100100100100111";
        case 'M':
            return "101111111101101";
        case 'N':
            return "110101101101101";
        case 'O':
            return "010101101101010";
        case 'P':
            return "110101110100100";
        case 'Q':
            return "010101101110011";
        case 'R':
            return "110101110101101";
        case 'S':
            return "011100010001110";
        case 'T':
            return "111010010010010";
        case 'U':
            return "101101101101111";
        case 'V':
            return "101101101101010";
        case 'W':
            return "101101111111101";
        case 'X':
            return "101101010101101";
        case 'Y':
            return "101101010010010";
        case 'Z':
            return "111001010100111";
        case '0':
            return "111101101101111";
        case '1':
            return "010110010010111";
        case '2':
            return "110001010100111";
        case '3':
            return "110001010001110";
        case '4':
            return "101101111001001";
        case '5':
            return "111100110001110";
        case '6':
            return "011100111101111";
        case '7':
            return "111001010010010";
        case '8':
            return "111101111101111";
        case '9':
            return "111101111001110";
        case '-':
            return "000000111000000";
        case '.':
            return "000000000000010";
        case ':':
            return "000010000010000";
        case '(':
            return "001010010010001";
        case ')':
            return "100010010010100";
        default:
            // Fifteen zeros rather than null: the caller reads all 15 cells unchecked, and the
            // character still takes its four-cell place.
            return "000000000000000";
    }
}

}  // namespace

float blockTextWidth(const std::string& text, float cell) {
    // The last letter has no gap after it, hence the -1: "ICON" at cell 4 is (4 * 4 - 1) * 4 = 60
    // wide. An empty text is handled apart because the formula would give minus one cell.
    return text.empty() ? 0.0f : (static_cast<float>(text.size()) * 4 - 1) * cell;
}

engine::Node* createBlockText(const std::string& text, float cell, engine::Color4B color, float globalZ) {
    engine::Node* root = engine::Node::create();
    for (size_t i = 0; i < text.size(); ++i) {
        const char* rows = glyph(text[i]);
        for (int k = 0; k < 15; ++k) {
            if (rows[k] != '1') continue;
            engine::LayerColor* block = engine::LayerColor::create(color, cell, cell);
            // Five rows of three cells, the top row first.
            const int row = k / 3;
            const int column = k % 3;
            // Row 0 is the top but y grows upwards, so rows count down from 4. For a 'T' as second
            // letter (i = 1) at cell 5, k = 4 is row 1, column 1, placed at x = (4 + 1) * 5 = 25,
            // y = 3 * 5 = 15.
            block->setPosition(static_cast<float>(i * 4 + column) * cell, static_cast<float>(4 - row) * cell);
            // Set on each block, since the root is given no z order of its own.
            block->setGlobalZOrder(globalZ);
            root->addChild(block);
        }
    }
    return root;
}

}  // namespace pelko
