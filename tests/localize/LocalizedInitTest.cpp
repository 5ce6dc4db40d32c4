// Loading through the search paths, the lookups and the stored language type.
#include <gtest/gtest.h>

#include "tests/SharedTestData.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TempFolder.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "localize/Localize.h"
#include "lumo/util/Util.h"

namespace {

namespace fs = std::filesystem;

// A test writes Localizable.strings under a resource root of its own, runs LocalizedInit, then
// checks the lookups, the stored LocalizeType and the log. LocalizedInit searches the launch
// folders first and then the folders below, in this order, and the first file found supplies
// everything. Its LOCALIZE entry sets the type: CN 1, TW 2, KR 3, US 4, otherwise 0. The table is
// global and is loaded only while empty, so a loop over cases must reset it, then call UseRoot,
// then Put, before each load.
const std::vector<std::string> kLanguageFolders = {
    "localize_jp/", "localize_jp/zukan/", "localize_cn/", "localize_cn/zukan/",
    "localize_tw/", "localize_tw/zukan/", "localize_kr/", "localize_kr/zukan/",
    "localize_us/", "localize_us/zukan/",
};

class LocalizedInitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.ok());
        dir_ = temp_.path();
        files()->setWritablePath(dir_ + "/writable");
        fs::create_directories(dir_ + "/writable");
        savedRoot_ = files()->getResourceRoot();
        savedPaths_ = files()->getSearchPaths();
        UseRoot("res");
        engine::setLogQuiet(true);
        // The sink holds a pointer to this fixture, so TearDown has to remove it before log_ is
        // destroyed.
        engine::setLogSink([this](const std::string& tag, const std::string& line) {
            if (tag == "Localize") log_.push_back(line);
        });
        localize::ResetForTesting();
    }
    void TearDown() override {
        localize::ResetForTesting();
        engine::setLogSink(nullptr);
        engine::setLogQuiet(false);
        // The next test gets a new store instance; several tests rely on LocalizeType being absent
        // at their start.
        engine::SettingsStore::destroyInstance();
        files()->setResourceRoot(savedRoot_);
        files()->setSearchPaths(savedPaths_);
    }

    static engine::FileUtils* files() { return engine::FileUtils::getInstance(); }
    static engine::SettingsStore* store() { return engine::SettingsStore::getInstance(); }

    // A fresh resource root under the test folder, with the launch's first folder installed.
    void UseRoot(const std::string& name) {
        root_ = dir_ + "/" + name;
        fs::create_directories(root_);
        files()->setResourceRoot(root_);
        // Set again for each root because LocalizedInit appends to the list; otherwise the
        // language folders of earlier cases would stay in it.
        files()->setSearchPaths({"zukan"});
    }
    // Writes under the current root_, so UseRoot comes first. An existing file is replaced, and
    // binary mode keeps line breaks and stray bytes as given.
    void Put(const std::string& folder, const std::string& content) {
        fs::create_directories(root_ + "/" + folder);
        std::ofstream(root_ + "/" + folder + "/Localizable.strings", std::ios::binary) << content;
    }
    // Matches part of a line, over everything kept since the test began or log_ was last cleared.
    bool Logged(const char* part) const {
        for (const std::string& line : log_) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }
    // Another connection sees only what was flushed.
    int FlushedLocalizeType() const {
        // A second store on the same file; -1 means the key was never flushed there.
        engine::SettingsStore other(store()->getPath());
        return other.getIntegerForKey("LocalizeType", -1);
    }

    engine::TempFolder temp_{"pelko-localize"};
    std::string dir_;
    std::string root_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
    // Holds only the lines tagged "Localize".
    std::vector<std::string> log_;
};

// Names given without a slash come back with one, and the three launch folders stay ahead of the
// ten language folders.
TEST_F(LocalizedInitTest, AppendsTheLanguageFoldersAfterTheLaunchFolders) {
    files()->setSearchPaths({"zukan", "neet", "SE"});
    LocalizedInit();
    std::vector<std::string> expected = {"zukan/", "neet/", "SE/"};
    expected.insert(expected.end(), kLanguageFolders.begin(), kLanguageFolders.end());
    EXPECT_EQ(files()->getSearchPaths(), expected);
}

struct Layout {
    const char* name;
    // The folder expected to win is listed last, so it is also written last; the test reads the
    // expected FROM value from the back of this list.
    std::vector<std::pair<std::string, std::string>> files;  // folder, LOCALIZE value
    int expectedType;
};

TEST_F(LocalizedInitTest, FirstFolderInSearchOrderSuppliesTheFile) {
    // Some files declare a language other than their folder's. In "jp/zukan before cn" the winner
    // sits in localize_jp/zukan but says US, so the type is 4: the content decides, not the folder
    // name.
    const std::vector<Layout> layouts = {
        {"kr before us", {{"localize_us", "US"}, {"localize_kr", "KR"}}, 3},
        {"cn/zukan before tw", {{"localize_tw", "TW"}, {"localize_cn/zukan", "CN"}}, 1},
        {"jp/zukan before cn", {{"localize_cn", "CN"}, {"localize_jp/zukan", "US"}}, 4},
        {"jp before jp/zukan", {{"localize_jp/zukan", "KR"}, {"localize_jp", "TW"}}, 2},
        {"launch folders first", {{"localize_jp", "CN"}, {"zukan", "TW"}}, 2},
        {"only the last folder", {{"localize_us/zukan", "US"}}, 4},
    };
    int n = 0;
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        localize::ResetForTesting();
        // A new folder per layout, so a file left by the previous one cannot be found.
        UseRoot("layout" + std::to_string(n++));
        for (const auto& [folder, code] : layout.files) {
            std::string text = "\"FROM\" = \"" + folder;
            text += "\";\n\"LOCALIZE\" = \"" + code;
            text += "\";\n";
            Put(folder, text);
        }
        LocalizedInit();
        EXPECT_EQ(lumo::Util::getLoacalize(), layout.expectedType);
        EXPECT_STREQ(LocalizedString("FROM", ""), layout.files.back().first.c_str());
    }
}

struct Declared {
    std::string file;
    int expectedType;
};

TEST_F(LocalizedInitTest, StoresAndFlushesTheDeclaredLanguage) {
    // The code must match exactly: "kr", "KRX" and a KR followed by a backslash and "r" all give
    // 0. Quotes may be single, blanks around a key or value are dropped, a commented entry is
    // ignored, and of two LOCALIZE entries the first counts, so TW then KR gives 2. A file with
    // entries but no LOCALIZE still stores 0.
    const std::vector<Declared> cases = {
        {"\"LOCALIZE\" = \"CN\";", 1},
        {"\"LOCALIZE\" = \"TW\";", 2},
        {"\"LOCALIZE\" = \"KR\";", 3},
        {"\"LOCALIZE\" = \"US\";", 4},
        {"\"LOCALIZE\" = \"JP\";", 0},
        {"\"A\" = \"b\";", 0},
        {"\"LOCALIZE\" = \"kr\";", 0},
        {"\"LOCALIZE\" = \"KRX\";", 0},
        {"\n  ' LOCALIZE '\n=\t\" US \"\n;", 4},
        {"\"LOCALIZE\" = \"KR\\r\";", 0},
        {"\"LOCALIZE\" = \"TW\";\n\"LOCALIZE\" = \"KR\";", 2},
        {"/* \"LOCALIZE\" = \"CN\"; */ \"LOCALIZE\" = \"US\";", 4},
    };
    int n = 0;
    for (const Declared& c : cases) {
        SCOPED_TRACE(c.file);
        localize::ResetForTesting();
        UseRoot("declared" + std::to_string(n++));
        Put("localize_jp", c.file);
        // No language has type 9, so an expected 0 can only come from a write by LocalizedInit. It
        // is flushed so that the second connection would see 9 if the new value were not flushed.
        store()->setIntegerForKey("LocalizeType", 9);
        store()->flush();
        LocalizedInit();
        EXPECT_EQ(lumo::Util::getLoacalize(), c.expectedType);
        EXPECT_EQ(FlushedLocalizeType(), c.expectedType);
    }
}

// LocalizedInit is not called here: the 0 is the reader's own default for an absent key, not a
// stored value.
TEST_F(LocalizedInitTest, LanguageTypeDefaultsToJapaneseWhenNeverStored) {
    EXPECT_FALSE(store()->hasKey("LocalizeType"));
    EXPECT_EQ(lumo::Util::getLoacalize(), 0);
}

struct NoEntries {
    const char* name;
    // False means no file is written at all, unlike an empty file; the two are logged differently.
    bool present;
    std::string file;
    const char* logPart;
};

// Nothing to read: the table stays empty, every lookup falls back and the language stays unwritten.
TEST_F(LocalizedInitTest, EmptyOrCommentOnlyOrMissingFileLeavesTheTableEmpty) {
    // In the last case the open comment swallows the rest of the file, so its KR entry is never
    // read and the table stays empty.
    const std::vector<NoEntries> cases = {
        {"missing", false, "", "not found"},
        {"empty", true, "", "no entries"},
        {"comment only", true, "/* \"LOCALIZE\" = \"KR\"; */", "no entries"},
        {"comments and line breaks", true, "/* one */\n\n/* two */\n", "no entries"},
        {"unterminated comment at the start", true, "/* \"LOCALIZE\" = \"KR\";\n", "never closed"},
    };
    int n = 0;
    for (const NoEntries& c : cases) {
        SCOPED_TRACE(c.name);
        localize::ResetForTesting();
        // Otherwise a line logged for an earlier case could satisfy the checks of this one.
        log_.clear();
        UseRoot("none" + std::to_string(n++));
        if (c.present) Put("localize_kr", c.file);
        LocalizedInit();

        // Absent, not 0: a load without entries leaves the stored language alone.
        EXPECT_FALSE(store()->hasKey("LocalizeType"));
        const char* fallback = "fallback text";
        // Compares addresses: the caller's own fallback pointer comes back, not a copy of its
        // text.
        EXPECT_EQ(LocalizedString("LOCALIZE", fallback), fallback);
        EXPECT_STREQ(LocalizedCString("LOCALIZE"), "");
        EXPECT_TRUE(Logged("Localizable.strings")) << "no log line names the file";
        EXPECT_TRUE(Logged(c.logPart)) << c.logPart;
    }
}

// One entry before the open comment is enough to count as a load, so the type is written as 0,
// whereas a file that opens with such a comment writes nothing.
TEST_F(LocalizedInitTest, UnterminatedCommentKeepsTheEntriesBeforeIt) {
    Put("localize_jp", "\"A\" = \"1\";\n/* open\n\"LOCALIZE\" = \"KR\";\n\"B\" = \"2\";\n");
    LocalizedInit();
    EXPECT_STREQ(LocalizedString("A", ""), "1");
    EXPECT_STREQ(LocalizedString("B", "none"), "none");
    EXPECT_EQ(lumo::Util::getLoacalize(), 0);
    EXPECT_TRUE(store()->hasKey("LocalizeType"));
    EXPECT_TRUE(Logged("never closed"));
}

TEST_F(LocalizedInitTest, BinaryJunkIsLoggedAndReadLeniently) {
    std::mt19937 rng(7u);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string junk(4096, '\0');
    for (char& ch : junk) ch = static_cast<char>(byte(rng));
    // The leading semicolon ends whatever statement the random bytes left open, so the entry after
    // it is read on its own. Its key and value hold bytes that are not valid UTF-8 and must come
    // back unchanged.
    junk += ";\x01K\xff=\x80T\xfe;";
    Put("localize_jp", junk);

    LocalizedInit();
    EXPECT_TRUE(Logged("not valid UTF-8"));
    EXPECT_STREQ(LocalizedString("\x01K\xff", ""), "\x80T\xfe");
    EXPECT_STREQ(LocalizedString("LOCALIZE", "-"), "-");
    EXPECT_EQ(lumo::Util::getLoacalize(), 0);
}

TEST_F(LocalizedInitTest, LookupsPointIntoTheTableOrReturnTheFallback) {
    Put("localize_jp", "\"Done\" = \"OK\";\n\"Empty\" = \"\";\n");
    LocalizedInit();

    const char* done = LocalizedString("Done", "fallback");
    EXPECT_STREQ(done, "OK");
    // The same address for a different fallback shows that the text lives in the table and is not
    // rebuilt for each lookup.
    EXPECT_EQ(LocalizedString("Done", "other"), done);
    // An entry with an empty value counts as found, so the fallback is not used.
    EXPECT_STREQ(LocalizedString("Empty", "fallback"), "");

    const char* fallback = "fallback";
    EXPECT_EQ(LocalizedString("Missing", fallback), fallback);
    EXPECT_EQ(LocalizedString(nullptr, fallback), fallback);
    // A null fallback is handed back as null, so LocalizedString can return null; LocalizedCString
    // gives an empty string for a missing or null key.
    EXPECT_EQ(LocalizedString("Missing", nullptr), nullptr);
    EXPECT_STREQ(LocalizedCString("Missing"), "");
    EXPECT_STREQ(LocalizedCString(nullptr), "");
    EXPECT_STREQ(LocalizedCString("Done"), "OK");
}

TEST_F(LocalizedInitTest, BackslashRBecomesALineBreakOnlyInTheCString) {
    // Each pair is the text in the file and its converted form. Only a backslash directly followed
    // by "r" changes: two backslashes and an "r" become one backslash and a line break, as a
    // backslash does not escape another. A lone backslash at the end, a backslash with "n", and a
    // backslash parted from its "r" by a space stay as they are.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"first\\rsecond", "first\nsecond"}, {"a\\r\\rb", "a\n\nb"}, {"\\\\r", "\\\n"}, {"end\\", "end\\"},
        {"\\n stays", "\\n stays"},          {"r\\ r", "r\\ r"},
    };
    std::string file;
    for (size_t i = 0; i < texts.size(); ++i)
        file += "\"K" + std::to_string(i) + "\" = \"" + texts[i].first + "\";\n";
    Put("localize_jp", file);
    LocalizedInit();

    for (size_t i = 0; i < texts.size(); ++i) {
        std::string key = "K";
        key += std::to_string(i);
        SCOPED_TRACE(key);
        EXPECT_EQ(std::string(LocalizedString(key.c_str(), "")), texts[i].first);
        EXPECT_EQ(std::string(LocalizedCString(key.c_str())), texts[i].second);
        // Read again after the conversion, which must work on a copy and leave the table's text as
        // it was.
        EXPECT_EQ(std::string(LocalizedString(key.c_str(), "")), texts[i].first) << "the table changed";
    }
}

// Each key's converted text is made once: the same pointer comes back, and it stays readable
// however many other keys are converted after it.
TEST_F(LocalizedInitTest, CStringIsKeptOncePerKeyForTheRestOfTheRun) {
    std::string file;
    // Many keys, so that the store of converted texts has to grow while earlier pointers are still
    // held.
    for (int i = 0; i < 3000; ++i)
        file += "\"K" + std::to_string(i) + "\" = \"text\\r" + std::to_string(i) + "\";\n";
    Put("localize_jp", file);
    LocalizedInit();

    char* first = LocalizedCString("K0");
    ASSERT_STREQ(first, "text\n0");
    std::vector<char*> all;
    auto keyOf = [](int i) {
        std::string k = "K";
        k += std::to_string(i);
        return k;
    };
    for (int i = 0; i < 3000; ++i) all.push_back(LocalizedCString(keyOf(i).c_str()));
    // The pointer taken before the other 2999 conversions must still be the one returned, with its
    // text intact.
    EXPECT_EQ(LocalizedCString("K0"), first);
    EXPECT_STREQ(first, "text\n0");
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(LocalizedCString(keyOf(i).c_str()), all[i]);
        ASSERT_EQ(std::string(all[i]), std::string("text\n") += std::to_string(i));
    }
}

// Empty is judged by the table, not by whether LocalizedInit has run: a load that found no entries
// can be repeated, one that found some cannot.
TEST_F(LocalizedInitTest, RunsOnlyWhileTheTableIsEmpty) {
    Put("localize_jp", "");
    LocalizedInit();
    EXPECT_FALSE(store()->hasKey("LocalizeType"));

    // Still empty: a second call reads the file again.
    Put("localize_jp", "\"A\" = \"1\";\n\"LOCALIZE\" = \"KR\";");
    LocalizedInit();
    EXPECT_STREQ(LocalizedString("A", ""), "1");
    EXPECT_EQ(lumo::Util::getLoacalize(), 3);

    const std::vector<std::string> paths = files()->getSearchPaths();
    Put("localize_jp", "\"A\" = \"2\";\n\"LOCALIZE\" = \"US\";");
    // A value no language has, so any write by the third call would show.
    store()->setIntegerForKey("LocalizeType", 9);
    LocalizedInit();
    EXPECT_STREQ(LocalizedString("A", ""), "1");
    EXPECT_EQ(lumo::Util::getLoacalize(), 9);
    // The skipped call does not append the language folders a second time either.
    EXPECT_EQ(files()->getSearchPaths(), paths);
}

// A real-world file, reached through a link in a language folder rather than a copy.
TEST_F(LocalizedInitTest, RealWorldFileThroughALanguageFolder) {
    SKIP_WITHOUT_SHARED_TESTDATA();
    // The link's parent folder must exist before the link can be made.
    fs::create_directories(root_ + "/localize_tw");
    fs::create_symlink(std::string(PELKO_SHARED_DIR) + "/testdata/strings/zh-Hant.strings",
                       root_ + "/localize_tw/Localizable.strings");
    LocalizedInit();
    EXPECT_STREQ(LocalizedString("Done", ""), "完成");
    EXPECT_STREQ(LocalizedString("Yes", ""), "是");
    EXPECT_STREQ(LocalizedCString("No"), "否");
    // The type is 0 although the file sits in localize_tw: without a known LOCALIZE code the
    // folder does not set the language.
    EXPECT_EQ(lumo::Util::getLoacalize(), 0);
    EXPECT_TRUE(store()->hasKey("LocalizeType"));
}

// Random files through the whole load: no crash, the lookups agree with the parser and no
// backslash-"r" pair survives the conversion.
TEST_F(LocalizedInitTest, RandomFilesLoadAndLookUpSafely) {
    std::mt19937 rng(424242u);
    // Ten characters that matter to the parser or to the conversion: the separators, both quotes,
    // the comment marks, backslash, "r", blank and line feed.
    const std::string special = ";=\"'/*\\r \n";
    std::uniform_int_distribution<size_t> len(0, 120);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<size_t> pick(0, special.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 300; ++i) {
        std::string text(len(rng), '\0');
        for (char& ch : text) {
            const int k = kind(rng);
            // Of the ten kinds, 0 to 5 take a special character, 6 to 8 give "g", "h" or "i", and
            // 9 gives any byte, so about six characters in ten are syntax and the texts often come
            // close to real entries.
            ch = k < 6   ? special[pick(rng)]
                 : k < 9 ? static_cast<char>('a' + k)
                         : static_cast<char>(byte(rng));
        }
        SCOPED_TRACE(testing::Message() << "iteration " << i);
        localize::ResetForTesting();
        // The folder is reused, which is enough here: Put overwrites the one file in it, and
        // UseRoot restores the search paths.
        UseRoot("random");
        Put("localize_jp", text);
        LocalizedInit();
        for (const auto& [key, value] : localize::ParseStrings(text)) {
            // Lookups take a C string, so a key with a zero byte would be cut short and ask for
            // another key.
            if (key.find('\0') != std::string::npos) continue;
            // The value is cut at its first zero byte in the same way, to match what a C string
            // can return.
            ASSERT_EQ(std::string(LocalizedString(key.c_str(), nullptr)), value.c_str());
            const std::string converted = LocalizedCString(key.c_str());
            // One pass is enough: the line break put in place of a pair keeps its neighbours
            // apart, so they cannot form a new pair.
            ASSERT_EQ(converted.find("\\r"), std::string::npos) << converted;
        }
    }
}

}  // namespace
