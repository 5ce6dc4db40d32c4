// The strings-file format on plain text: comments, entries, stripping, the key/text split.
#include <gtest/gtest.h>

#include "tests/SharedTestData.h"

#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "localize/Localize.h"

namespace {

using namespace std::string_literals;
using Table = std::map<std::string, std::string>;

struct ParseCase {
    const char* name;
    // A std::string, because the binary case holds zero bytes; its literal carries the s suffix so
    // that they are not taken as the end.
    std::string input;
    Table expected;
};

// The cases follow from the order of the steps: comments are taken out first, even inside quotes,
// the rest is split at semicolons, each piece at its first equals sign, and only then are quotes
// and white space stripped from the ends. So "a=b" = "c" splits inside the first quotes and gives
// the key a and the text b" = "c.
TEST(ParseStrings, TableOfInputs) {
    // A piece without an equals sign is skipped, which is why "x;y" leaves just x: the rest, y",
    // is no entry. In the escape case the two closing quotes are stripped but the backslash before
    // them is not in the set, so it ends the text.
    const std::vector<ParseCase> cases = {
        {"empty file", "", {}},
        {"blank file", " \t\r\n\v\n", {}},
        {"plain", "\"Done\" = \"OK\";", {{"Done", "OK"}}},
        {"quoted and padded with spaces and line breaks",
         "  \n\t\"  Title key \t\"\r\n  =  \n \"  A text  \"\n ;",
         {{"Title key", "A text"}}},
        {"single quotes", "'k' = 'v';", {{"k", "v"}}},
        {"no quotes at all", "k=v", {{"k", "v"}}},
        {"two equals signs", "A = B = C;", {{"A", "B = C"}}},
        {"equals inside a quoted key is not protected", "\"a=b\" = \"c\";", {{"a", "b\" = \"c"}}},
        {"semicolon inside quotes is not protected", "\"A\" = \"x;y\";", {{"A", "x"}}},
        {"first definition wins", "\"A\" = \"1\";\n\"B\" = \"2\";\n\"A\" = \"3\";", {{"A", "1"}, {"B", "2"}}},
        {"duplicate after a comment", "\"A\"=\"1\";/* \"A\"=\"0\"; */\"A\"=\"2\";", {{"A", "1"}}},
        {"backslash r stays as two characters", "\"T\" = \"one\\rtwo\";", {{"T", "one\\rtwo"}}},
        {"escapes are not interpreted", "\"Q\" = \"say \\\"hi\\\"\";", {{"Q", "say \\\"hi\\"}}},
        {"comment only", "/* nothing but a comment */", {}},
        {"comments only with line breaks", "/* one */\n\n/* two\n \"A\" = \"1\"; */\n", {}},
        {"comment inside an entry", "\"A\" /* note */ = /* x */ \"1\";", {{"A", "1"}}},
        {"comment spanning entries",
         "\"A\"=\"1\";/*\n\"B\"=\"2\";\n*/\"C\"=\"3\";",
         {{"A", "1"}, {"C", "3"}}},
        {"comments do not nest", "/* a /* b */ \"C\" = \"3\"; */", {{"C", "3"}}},
        {"a slash-star-slash does not close itself", "/*/ \"A\"=\"1\"; */\"B\"=\"2\";", {{"B", "2"}}},
        {"unterminated comment drops the rest", "\"A\"=\"1\";\n/* open\n\"B\"=\"2\";", {{"A", "1"}}},
        {"unterminated comment inside an entry",
         "\"A\"=\"1\";\"B\"=\"2/*\";\"C\"=\"3\";",
         {{"A", "1"}, {"B", "2"}}},
        {"a line comment joins the next entry", "// note\n\"A\" = \"1\";", {{"// note\n\"A", "1"}}},
        {"empty pieces and a last entry without a semicolon",
         ";;\"A\"=\"1\";;;\"B\"=\"2\"",
         {{"A", "1"}, {"B", "2"}}},
        {"whitespace piece after the last semicolon", "\"A\"=\"1\";\n \n", {{"A", "1"}}},
        {"entry without an equals sign is skipped", "\"A\" \"1\";\"B\"=\"2\";", {{"B", "2"}}},
        {"empty key and empty text are entries", "= \"x\";\"E\" = \"\";", {{"", "x"}, {"E", ""}}},
        {"CRLF line ends", "\"A\" = \"1\";\r\n\"B\" = \"2\";\r\n", {{"A", "1"}, {"B", "2"}}},
        {"inner padding is kept", "\"Key  two\" = \"a \t b\";", {{"Key  two", "a \t b"}}},
        {"binary junk",
         "\x01\xff\xfe=\x80\x00\xc3;\x00=\x00;\xff\xff"s,
         {{"\x01\xff\xfe", "\x80\x00\xc3"s}, {"\x00"s, "\x00"s}}},
        {"a byte-order mark stays in the first key",
         "\xEF\xBB\xBF\"A\" = \"1\";",
         {{"\xEF\xBB\xBF\"A", "1"}}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(localize::ParseStrings(c.input), c.expected);
    }
}

TEST(ParseStrings, Helpers) {
    EXPECT_EQ(localize::trim("  \"x y\"\n", localize::kStripChars), "x y");
    // A text made only of strip characters leaves nothing, and the ends must not cross.
    EXPECT_EQ(localize::trim("\"'\r\n\t\v ", localize::kStripChars), "");
    // Only the ends are trimmed; the x between a and b stays.
    EXPECT_EQ(localize::trim("xxaxbxx", "x"), "axb");
    EXPECT_EQ(localize::trim("", "x"), "");

    using Pieces = std::vector<std::string>;
    // The pieces come back already stripped of quotes and white space, and empty ones are left
    // out.
    EXPECT_EQ(localize::split(";a;;\"b\" ;", ";"), (Pieces{"a", "b"}));
    // Each character of the second argument is a separator by itself.
    EXPECT_EQ(localize::split("a,b;c", ",;"), (Pieces{"a", "b", "c"}));
    EXPECT_EQ(localize::split("", ";"), Pieces{});
    EXPECT_EQ(localize::split(";;;", ";"), Pieces{});

    // One element means that there was no equals sign. A lone "=" gives two empty ones, so it
    // still counts as an entry.
    EXPECT_EQ(localize::splitKeyValue(" \"k\" "), Pieces{"k"});
    EXPECT_EQ(localize::splitKeyValue(" \"k\" = \"v = w\" "), (Pieces{"k", "v = w"}));
    EXPECT_EQ(localize::splitKeyValue("="), (Pieces{"", ""}));

    // Starts at 0 so that the npos expected below must have been written by the call.
    size_t at = 0;
    EXPECT_EQ(localize::removeBlockComments("a/**/b/* c */d", &at), "abd");
    EXPECT_EQ(at, std::string::npos);
    EXPECT_EQ(localize::removeBlockComments("ab/*/c", &at), "ab");
    EXPECT_EQ(at, 2u);
    // A closing mark without an opening is ordinary text, and so is a single slash.
    EXPECT_EQ(localize::removeBlockComments("*/ a /", &at), "*/ a /");
    EXPECT_EQ(at, std::string::npos);
}

// Random texts over the bytes that matter to the format and any other byte. The checks are
// properties of the rules, so a fault in any step shows without a second parser.
TEST(ParseStrings, RandomInputsKeepTheRules) {
    std::mt19937 rng(20261223u);
    const std::string special = ";=\"'/*\\r \t\n\r\v";
    // Draws from the one generator above, so the texts differ from call to call while the whole
    // run can be repeated.
    auto randomText = [&](size_t maxLen) {
        std::uniform_int_distribution<size_t> len(0, maxLen);
        std::uniform_int_distribution<int> kind(0, 9);
        std::uniform_int_distribution<size_t> pick(0, special.size() - 1);
        std::uniform_int_distribution<int> byte(0, 255);
        // Only four letters, so that keys often repeat and the rule that the first definition wins
        // is really tried.
        std::uniform_int_distribution<int> letter('a', 'd');
        std::string s(len(rng), '\0');
        for (char& ch : s) {
            const int k = kind(rng);
            // Half of the characters matter to the format, three in ten are letters and two in ten
            // are any byte, zero included.
            ch = k < 5   ? special[pick(rng)]
                 : k < 8 ? static_cast<char>(letter(rng))
                         : static_cast<char>(byte(rng));
        }
        return s;
    };
    const std::string strip = localize::kStripChars;
    // Only the first and last characters are looked at; strip characters in the middle are
    // allowed.
    auto isTrimmed = [&](const std::string& s) {
        return s.empty() ||
               (strip.find(s.front()) == std::string::npos && strip.find(s.back()) == std::string::npos);
    };

    for (int i = 0; i < 4000; ++i) {
        // Every tenth text may be up to 400 characters long, which leaves room for more entries
        // and comments.
        const std::string a = randomText(i % 10 == 0 ? 400 : 60);
        const std::string b = randomText(60);
        SCOPED_TRACE(testing::Message() << "iteration " << i);

        size_t unclosedAt = 0;
        const std::string uncommented = localize::removeBlockComments(a, &unclosedAt);
        ASSERT_LE(uncommented.size(), a.size());
        if (a.find("/*") == std::string::npos) {
            ASSERT_EQ(uncommented, a);
        }
        if (unclosedAt != std::string::npos) {
            // The reported position counts in the original text, not in the result, which may be
            // shorter once closed comments are gone.
            ASSERT_EQ(a.compare(unclosedAt, 2, "/*"), 0);
            size_t inner = 0;
            // Cutting the text at that position must give the same result with no open comment:
            // everything before it is kept and everything from it on is dropped.
            ASSERT_EQ(localize::removeBlockComments(a.substr(0, unclosedAt), &inner), uncommented);
            ASSERT_EQ(inner, std::string::npos);
        }

        const Table parsed = localize::ParseStrings(a);
        for (const auto& [key, text] : parsed) {
            ASSERT_TRUE(isTrimmed(key)) << key;
            ASSERT_TRUE(isTrimmed(text)) << text;
            // A key ends at the first equals sign, so it can't hold one. The text may, as in "A =
            // B = C;", so only the semicolon is ruled out there.
            ASSERT_EQ(key.find_first_of(";="), std::string::npos) << key;
            ASSERT_EQ(text.find(';'), std::string::npos) << text;
            // Key and text must each stand in the uncommented text in one piece, so parsing only
            // cuts and never rewrites, for instance an escape.
            ASSERT_NE(uncommented.find(key), std::string::npos) << key;
            ASSERT_NE(uncommented.find(text), std::string::npos) << text;
        }

        // With a's comments all closed, a ";" keeps b's entries apart: a's definitions come
        // first, and b adds only the keys a lacks.
        if (unclosedAt == std::string::npos) {
            // insert leaves a key that is already there alone, which is the same rule as the
            // parser's: the first definition wins.
            Table merged = parsed;
            for (const auto& entry : localize::ParseStrings(b)) merged.insert(entry);
            ASSERT_EQ(localize::ParseStrings(std::string(a).append(";").append(b)), merged);
        }
    }
}

// A file that can't be opened is recorded as a failure and read as an empty string; the caller
// stops at its check for empty text. Binary mode keeps the file's own line ends.
std::string ReadShared(const std::string& name) {
    std::ifstream in(std::string(PELKO_SHARED_DIR) + "/testdata/strings/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// samples holds a few entries to compare by value. The full set of keys is checked separately and
// is the same for all files.
struct RealFile {
    const char* file;
    Table samples;
};

TEST(ParseStrings, RealWorldFiles) {
    SKIP_WITHOUT_SHARED_TESTDATA();
    // Must stay in alphabetical order, because the parsed keys are collected from a std::map,
    // which yields them sorted.
    const std::vector<std::string> keys = {"Cancel",   "Delete Changes", "Done",   "No",
                                           "Original", "Reset",          "Square", "Yes"};
    const std::vector<RealFile> files = {
        {"fr.strings",
         {{"Done", "OK"},
          {"Reset", "Réinitialiser"},
          // U+2019, the typographic apostrophe, is not in the strip set.
          {"Original", "D\xE2\x80\x99origine"},
          {"Delete Changes", "Supprimer les modifications"}}},
        {"ja.strings", {{"Done", "完了"}, {"Square", "スクエア"}, {"No", "いいえ"}}},
        // "Yes" follows a blank line.
        {"zh-Hant.strings", {{"Delete Changes", "刪除更動"}, {"Yes", "是"}, {"No", "否"}}},
    };
    for (const RealFile& f : files) {
        SCOPED_TRACE(f.file);
        const std::string text = ReadShared(f.file);
        ASSERT_FALSE(text.empty());
        const Table parsed = localize::ParseStrings(text);

        std::vector<std::string> parsedKeys;
        for (const auto& [key, value] : parsed) {
            parsedKeys.push_back(key);
            // Rebuilds the entry as a file would write it, for example "Done" = "OK"; and looks
            // for it in the raw text, so every parsed pair is checked and not just the samples.
            std::string entry = "\"" + key;
            entry += "\" = \"" + value;
            entry += "\";";
            EXPECT_NE(text.find(entry), std::string::npos)
                << "entry " << key << " is not in the file as written";
        }
        EXPECT_EQ(parsedKeys, keys);
        for (const auto& [key, value] : f.samples) {
            const auto it = parsed.find(key);
            // An ASSERT, because the iterator is used on the next line and must not be the end.
            ASSERT_NE(it, parsed.end()) << key;
            EXPECT_EQ(it->second, value) << key;
        }
    }
}

}  // namespace
