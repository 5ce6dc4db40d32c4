/*
 * Reads the word list in one pass, gathering the wanted language and the "us" texts separately,
 * then fills the gaps from the latter. A failure stops at the offending line, and out may already
 * hold earlier entries.
 */
#include "tools/assetgen/Words.h"

#include <set>
#include <sstream>

namespace assetgen {

bool parseWords(const std::string& text, const std::string& lang, Words& out, std::string& error) {
    out.clear();
    Words fallback;
    std::set<std::string> seen;
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        size_t b = line.find_first_not_of(" \t\r");
        if (b == std::string::npos || line[b] == '#') continue;
        size_t e = line.find_last_not_of(" \t\r");
        line = line.substr(b, e - b + 1);
        std::istringstream words(line);
        std::string code, key, eq;
        words >> code >> key >> eq;
        // The first " = " splits the line, so the text may contain another: "us a = b = c" gives
        // "b = c".
        size_t at = line.find(" = ");
        if (code.empty() || key.empty() || eq != "=" || at == std::string::npos || at + 3 >= line.size()) {
            error = "line " + std::to_string(n) + ": a word is LANG KEY = TEXT";
            return false;
        }
        std::string entry = code;
        entry += ' ';
        entry += key;
        // Duplicates are rejected in every language, not just the requested one.
        if (!seen.insert(entry).second) {
            error = "line " + std::to_string(n) + ": '";
            error += key;
            error += "' twice for ";
            error += code;
            return false;
        }
        std::string value = line.substr(at + 3);
        if (code == lang) out[key] = value;
        if (code == "us") fallback[key] = value;
    }
    // emplace leaves existing keys alone, so fallback text never replaces a translation.
    for (const auto& [k, v] : fallback) out.emplace(k, v);
    return true;
}

}  // namespace assetgen
