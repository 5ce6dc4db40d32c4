/*
 * Loads the strings file into a key-to-text table and answers lookups from it. LocalizedInit
 * strips the comments, cuts the rest at semicolons and splits each piece at its first equals sign.
 * LocalizedString answers straight from the table, while LocalizedCString converts line breaks
 * first and keeps the result in a second map. Both hand out pointers into these maps, so an entry
 * must not be erased or changed while a caller may still hold its text.
 */
#include "localize/Localize.h"

#include <unordered_map>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "lumo/util/Util.h"

namespace {

constexpr const char* kTag = "Localize";
constexpr const char* kFileName = "Localizable.strings";
constexpr const char* kLanguageCodes[] = {"jp", "cn", "tw", "kr", "us"};

// Inserting into a std::map leaves the existing nodes in place, so pointers from LocalizedString
// survive later additions.
std::map<std::string, std::string>& table() {
    static std::map<std::string, std::string> t;
    return t;
}

// Node-based: a converted text never moves once made, so its pointer outlives every later
// lookup and rehash.
std::unordered_map<std::string, std::string>& converted() {
    static std::unordered_map<std::string, std::string> c;
    return c;
}

// Offset of the first byte that breaks UTF-8, or npos.
size_t firstInvalidUtf8(const std::string& s) {
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t len = 0;
        // The smallest code point that needs this many bytes; anything lower is an overlong form.
        // C0 80 matches the two-byte pattern but decodes to 0, below 0x80, so its offset is
        // returned.
        unsigned min = 0;
        unsigned cp = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2, min = 0x80, cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, min = 0x800, cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, min = 0x10000, cp = b & 0x07;
        } else {
            // A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot start a character.
            return i;
        }
        // A character cut off by the end of the text is reported at its first byte, and the loop
        // below never reads past the end.
        if (n - i < len) return i;
        for (size_t k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return i;
            // Each continuation byte adds six bits: E3 81 82 starts as 0x3, becomes 0xC1 and ends
            // as 0x3042.
            cp = (cp << 6) | (c & 0x3F);
        }
        // Besides overlong forms, this rejects values beyond the last Unicode code point and the
        // surrogate range, which UTF-8 may not encode.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += len;
    }
    return std::string::npos;
}

// Steps after the comments are gone; emplace keeps the first definition of a key.
void insertEntries(const std::string& uncommented, std::map<std::string, std::string>& into) {
    for (const std::string& entry : localize::split(uncommented, ";")) {
        std::vector<std::string> kv = localize::splitKeyValue(entry);
        // A piece without an equals sign yields one part and is dropped, such as the blank rest
        // after the last semicolon.
        if (kv.size() == 2) into.emplace(std::move(kv[0]), std::move(kv[1]));
    }
}

std::string withLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The length check lets a backslash at the very end be copied as it is; other escapes also
        // pass through unchanged.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'r') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

namespace localize {

std::string trim(const std::string& text, const std::string& chars) {
    const size_t first = text.find_first_not_of(chars);
    // Empty text, or text made only of stripped characters, stops here, because substr from npos
    // would throw.
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(chars);
    return text.substr(first, last - first + 1);
}

std::vector<std::string> split(const std::string& text, const std::string& separators) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(separators, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) pieces.push_back(trim(text.substr(start, end - start), kStripChars));
        // For the last piece, end is text.size(), so start lands one past it and the loop stops.
        // With "a;;b" cut at ";", start goes 0, 2, 3, 5 and the pieces are "a" and "b".
        start = end + 1;
    }
    return pieces;
}

std::vector<std::string> splitKeyValue(const std::string& entry) {
    const size_t eq = entry.find('=');
    if (eq == std::string::npos) return {trim(entry, kStripChars)};
    // "x=a=b" gives "x" and "a=b". An equals sign at the very end gives an empty text, as substr
    // accepts a start equal to the length, and the entry still counts as a pair.
    return {trim(entry.substr(0, eq), kStripChars), trim(entry.substr(eq + 1), kStripChars)};
}

std::string removeBlockComments(const std::string& text, size_t* unclosedAt) {
    if (unclosedAt) *unclosedAt = std::string::npos;
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t open = text.find("/*", pos);
        if (open == std::string::npos) {
            out.append(text, pos, std::string::npos);
            break;
        }
        out.append(text, pos, open - pos);
        const size_t close = text.find("*/", open + 2);
        if (close == std::string::npos) {
            if (unclosedAt) *unclosedAt = open;
            break;
        }
        pos = close + 2;
    }
    return out;
}

std::map<std::string, std::string> ParseStrings(const std::string& text) {
    std::map<std::string, std::string> result;
    insertEntries(removeBlockComments(text), result);
    return result;
}

void ResetForTesting() {
    table().clear();
    converted().clear();
}

}  // namespace localize

void LocalizedInit() {
    // Filled entries are the only sign of a finished load, so after a run that found none, a later
    // call tries again.
    if (!table().empty()) return;

    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const char* code : kLanguageCodes) {
        const std::string folder = std::string("localize_") + code;
        files->addSearchPath(folder);
        files->addSearchPath(folder + "/zukan");
    }

    const std::string path = files->fullPathForFilename(kFileName);
    if (path.empty()) {
        engine::log(kTag, "%s not found in the search paths; every lookup gives its fallback", kFileName);
        return;
    }
    const std::string bytes = files->getStringFromFile(kFileName);

    size_t unclosedAt = std::string::npos;
    const std::string text = localize::removeBlockComments(bytes, &unclosedAt);
    if (unclosedAt != std::string::npos) {
        engine::log(kTag, "%s: \"/*\" at byte %zu is never closed; the rest of the file is ignored",
                    path.c_str(), unclosedAt);
    }
    // Checked before parsing so that the log tells a file without content from one whose content
    // holds no usable entry.
    if (localize::trim(text, localize::kStripChars).empty()) {
        engine::log(kTag, "%s: no entries (%zu bytes, empty or only comments); the table stays empty",
                    path.c_str(), bytes.size());
        return;
    }
    // Tests the raw bytes, not the stripped text, so the logged offset matches the file. A failure
    // is only logged and loading goes on.
    if (const size_t bad = firstInvalidUtf8(bytes); bad != std::string::npos) {
        engine::log(kTag, "%s: not valid UTF-8 (byte %zu of %zu); read as it is", path.c_str(), bad,
                    bytes.size());
    } else if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        engine::log(kTag, "%s: starts with a byte-order mark, which stays in its first key", path.c_str());
    }

    // Comments come off once only: removing them twice can join "/" and "*" into a new one.
    insertEntries(text, table());
    if (table().empty()) {
        engine::log(kTag, "%s: no \"key = text\" entry in %zu bytes; the table stays empty", path.c_str(),
                    bytes.size());
    } else {
        engine::log(kTag, "%s: %zu entries", path.c_str(), table().size());
    }

    // Has to follow the filling of the table, since it looks up "LOCALIZE" there. The early
    // returns above skip it and leave the stored language as it was.
    lumo::Util::saveLocalize();
}

const char* LocalizedString(const char* key, const char* comment) {
    // The lookup builds a std::string from key, which a null pointer does not allow.
    if (key == nullptr) return comment;
    const auto& t = table();
    const auto it = t.find(key);
    return it == t.end() ? comment : it->second.c_str();
}

char* LocalizedCString(const char* key) {
    static char empty[] = "";
    if (key == nullptr) return empty;
    auto& c = converted();
    if (auto it = c.find(key); it != c.end()) return it->second.data();
    const auto& t = table();
    const auto it = t.find(key);
    // A miss is not cached, so a key asked for before the table is filled can still be found
    // afterwards.
    if (it == t.end()) return empty;
    return c.emplace(key, withLineBreaks(it->second)).first->second.data();
}
