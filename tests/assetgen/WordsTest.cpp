#include "tools/assetgen/Words.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace assetgen {
namespace {

TEST(Words, TheLanguageWinsAndAMissingKeyTakesTheUsText) {
    const std::string text = R"(# comment
jp UI_esa_title = ごはん
us UI_esa_title = Food
us Tutorial01 = Buy food:|a NEET comes
kr UI_esa_title = 음식
)";
    Words w;
    std::string error;
    ASSERT_TRUE(parseWords(text, "jp", w, error)) << error;
    EXPECT_EQ(w["UI_esa_title"], "ごはん");
    EXPECT_EQ(w["Tutorial01"], "Buy food:|a NEET comes");
    // The kr line adds no entry to the jp map: two distinct keys, one of them from us.
    EXPECT_EQ(w.size(), 2u);
    // The same map is passed again, and the us text must replace the jp one left from the first
    // parse.
    ASSERT_TRUE(parseWords(text, "us", w, error)) << error;
    EXPECT_EQ(w["UI_esa_title"], "Food");
}

TEST(Words, BadLinesAreRefusedWithTheirNumber) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"jp key ごはん\n", "line 1: a word is LANG KEY = TEXT"},
        {"\njp key = \n", "line 2: a word is LANG KEY = TEXT"},
        {"jp =\n", "line 1: a word is LANG KEY = TEXT"},
        {"jp a = x\njp a = y\n", "line 2: 'a' twice for jp"},
    };
    for (const auto& c : cases) {
        Words w;
        std::string error;
        EXPECT_FALSE(parseWords(c.text, "jp", w, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// Every language teaches the loop in its own words: the tutorial pages never fall back.
TEST(Words, ThePackWordsTeachInEveryLanguage) {
    std::ifstream in(PELKO_ASSET_WORDS);
    std::ostringstream s;
    s << in.rdbuf();
    Words us;
    std::string error;
    ASSERT_TRUE(parseWords(s.str(), "us", us, error)) << error;
    for (const char* lang : {"jp", "cn", "tw", "kr"}) {
        Words w;
        ASSERT_TRUE(parseWords(s.str(), lang, w, error)) << lang << ": " << error;
        for (const char* key : {"Tutorial04_prologue", "Tutorial01", "Tutorial02", "Tutorial03", "QivBGR"}) {
            // Checked before the lookup below, since operator[] on an absent key would insert an
            // empty text that differs from the us one and passes.
            ASSERT_TRUE(w.count(key)) << lang << " " << key;
            // Presence alone proves nothing, because a missing key is filled with the us text;
            // only a difference shows a translation.
            EXPECT_NE(w[key], us[key]) << lang << " " << key << " reads the us text";
        }
    }
}

}  // namespace
}  // namespace assetgen
