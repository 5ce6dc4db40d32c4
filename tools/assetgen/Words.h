#pragma once

#include <map>
#include <string>

// The words drawn into pictures, by language: lines "LANG KEY = TEXT", '#' comments, '|' a line
// break. A key is a picture's bare name without its extension.
namespace assetgen {

using Words = std::map<std::string, std::string>;

// The words of one language; a key the language lacks takes the "us" text. On failure returns
// false with "line N: reason" in error.
bool parseWords(const std::string& text, const std::string& lang, Words& out, std::string& error);

}  // namespace assetgen
