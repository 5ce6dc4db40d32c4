#pragma once

#include <map>
#include <string>
#include <vector>

// Adds the language folders to the search paths, reads "Localizable.strings" into the string
// table and stores the declared language. Does nothing once the table holds entries.
void LocalizedInit();

// The text for key, valid for the rest of the run; comment itself when the key is missing.
const char* LocalizedString(const char* key, const char* comment);

// The text for key with every backslash-"r" pair turned into a line feed, or "" when missing.
// Made once per key and kept for the rest of the run: callers never free it.
char* LocalizedCString(const char* key);

namespace localize {

// Stripped from both ends of every entry, key and text.
inline constexpr const char* kStripChars = " \t\v\r\n\"'";

std::string trim(const std::string& text, const std::string& chars);

// Cut at every character of separators; empty pieces are skipped, the others trimmed.
std::vector<std::string> split(const std::string& text, const std::string& separators);

// {key} when entry has no "=", else {key, text} around its first "=", both trimmed.
std::vector<std::string> splitKeyValue(const std::string& entry);

// Without "/*" … "*/" blocks. An unclosed "/*" drops the rest of the text and, when given,
// sets *unclosedAt to its offset (else to std::string::npos).
std::string removeBlockComments(const std::string& text, size_t* unclosedAt = nullptr);

// The whole strings-file format on plain text: the first definition of each key.
std::map<std::string, std::string> ParseStrings(const std::string& text);

// Tests only: empties the table and the converted texts, so earlier results dangle.
void ResetForTesting();

}  // namespace localize
