/*
 * Writes small trees of files and asks FileUtils to resolve names in them, checking the path, the
 * existence answer and the bytes that come back. FileUtils is one shared instance, so a test sets
 * the search paths it needs before it asks. Expected paths are written relative to the test's
 * root, and rel() shortens the answers to match. Lookups are repeated after the lists or the files
 * change, so a stale answer shows as a failure.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "AssetTestSupport.h"

namespace asset_test {
namespace {

using engine::FileUtils;

class FileUtilsTest : public AssetTest {
protected:
    // rfind with start 0 can match nowhere but at the front, so this is a prefix test. With root
    // /tmp/t, /tmp/t/a/x.png becomes a/x.png; a path outside the root, or the empty string of a
    // failed lookup, comes back unchanged.
    std::string rel(const std::string& full) const {
        const std::string root = dir_.path() + "/";
        return full.rfind(root, 0) == 0 ? full.substr(root.size()) : full;
    }
};

TEST_F(FileUtilsTest, NamesResolveThroughTheSearchPathsInOrderThenTheRoot) {
    TempDir outside("pelko-assets");  // an absolute search path, not under the root
    ASSERT_TRUE(outside.ok());
    write("a/x.png", "a");
    write("b/x.png", "b");
    write("x.png", "root");
    write("b/y.png", "b");
    write("z.png", "root");
    write("b/sub/v.png", "b");
    writeFile(outside.file("w.png"), "outside");
    writeFile(outside.file("x.png"), "outside");
    FileUtils* f = FileUtils::getInstance();
    // One entry without a slash, one with, one absolute: b/y.png is expected with a single slash
    // all the same.
    f->setSearchPaths({"a", "b/", outside.path()});

    struct Case {
        std::string name;
        std::string found;  // relative to the root, or absolute
    };
    const std::vector<Case> cases = {
        {"x.png", "a/x.png"},  // the first folder wins
        {"y.png", "b/y.png"},  // then the next
        {"z.png", "z.png"},    // then the root itself
        {"w.png", outside.file("w.png")},
        {"sub/v.png", "b/sub/v.png"},  // relative names go through the folders too
        {"b/x.png", "b/x.png"},        // and through the root
        {"nope.png", ""},
        {"", ""},
        {"a", ""},                                       // folders are not files
        {outside.file("x.png"), outside.file("x.png")},  // absolute and present: itself
        {outside.file("nope.png"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rel(f->fullPathForFilename(c.name)), c.found);
        // A name exists exactly when its resolved path is not empty.
        EXPECT_EQ(f->isFileExist(c.name), !c.found.empty());
    }

    // Extending and replacing the list changes the answers at once.
    f->addSearchPath("b", true);
    EXPECT_EQ(rel(f->fullPathForFilename("x.png")), "b/x.png");
    f->setSearchPaths({outside.path()});
    EXPECT_EQ(rel(f->fullPathForFilename("x.png")), outside.file("x.png"));
    // y.png lies in b alone, which the new list no longer has.
    EXPECT_EQ(rel(f->fullPathForFilename("y.png")), "");
    f->setSearchPaths({});
    EXPECT_EQ(rel(f->fullPathForFilename("x.png")), "x.png");
}

// Resolution folders are tried inside each search path before the path itself.
TEST_F(FileUtilsTest, ResolutionFoldersComeFirstWithinEachSearchPath) {
    write("drawable/hdpi/x.png", "hdpi");
    write("drawable/x.png", "plain");
    write("drawable/y.png", "plain");
    // Would win if hdpi were tried across the whole list first; drawable itself must be tried
    // before sound.
    write("sound/hdpi/y.png", "later folder");
    FileUtils* f = FileUtils::getInstance();
    f->setSearchPaths({"drawable", "sound"});
    f->setSearchResolutionsOrder({"hdpi"});
    EXPECT_EQ(rel(f->fullPathForFilename("x.png")), "drawable/hdpi/x.png");
    EXPECT_EQ(rel(f->fullPathForFilename("y.png")), "drawable/y.png");
    f->setSearchResolutionsOrder({});
    EXPECT_EQ(rel(f->fullPathForFilename("x.png")), "drawable/x.png");
}

TEST_F(FileUtilsTest, FilesWrittenOrDeletedLaterAreSeen) {
    FileUtils* f = FileUtils::getInstance();
    f->setSearchPaths({"a", "b"});
    // Asking before the file exists would expose a remembered miss in the next lookup.
    EXPECT_FALSE(f->isFileExist("save.dat"));
    write("b/save.dat", "1");
    EXPECT_EQ(rel(f->fullPathForFilename("save.dat")), "b/save.dat");
    fs::remove(dir_.file("b/save.dat"));
    EXPECT_FALSE(f->isFileExist("save.dat")) << "a deleted file is still reported";
    EXPECT_EQ(f->getStringFromFile("save.dat"), "");
    write("save.dat", "2");
    EXPECT_EQ(rel(f->fullPathForFilename("save.dat")), "save.dat");
    EXPECT_EQ(f->getStringFromFile("save.dat"), "2");
}

TEST_F(FileUtilsTest, WholeFilesReadByteForByte) {
    std::string bytes;
    // 7 is odd, so i * 7 runs through all 256 byte values before repeating: i = 73 gives 511, kept
    // as 0xFF. The length also goes past 65536.
    for (int i = 0; i < 70000; ++i) bytes.push_back(static_cast<char>((i * 7) & 0xFF));  // NULs, 0xFF, CR LF
    write("data/blob.bin", bytes);
    write("empty.txt", "");
    FileUtils* f = FileUtils::getInstance();
    f->setSearchPaths({"data"});
    EXPECT_EQ(f->getStringFromFile("blob.bin"), bytes);
    std::vector<uint8_t> data = f->getDataFromFile("blob.bin");
    ASSERT_EQ(data.size(), bytes.size());
    // Where char is signed, 0xFF reads as -1 and would not equal 255, hence the cast.
    EXPECT_TRUE(std::equal(data.begin(), data.end(), bytes.begin(),
                           [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); }));
    // An empty file and a missing one both read as empty; existence tells them apart.
    EXPECT_TRUE(f->isFileExist("empty.txt"));
    EXPECT_EQ(f->getStringFromFile("empty.txt"), "");
    EXPECT_TRUE(f->getDataFromFile("missing.bin").empty());
}

TEST_F(FileUtilsTest, WritablePathEndsWithASlash) {
    FileUtils* f = FileUtils::getInstance();
    const std::string before = f->getWritablePath();
    f->setWritablePath(dir_.file("data"));
    EXPECT_EQ(f->getWritablePath(), dir_.file("data") + "/");
    f->setWritablePath(dir_.file("data") + "/");
    EXPECT_EQ(f->getWritablePath(), dir_.file("data") + "/");
    // Unset: under the user's data folder, in the folder the application names (the program's
    // own name until it does).
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may change the storage that getenv pointed to.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/somewhere/data", 1);
    f->setWritablePath("");
    EXPECT_EQ(f->getWritablePath(), std::string("/somewhere/data/") + program_invocation_short_name + "/");
    f->setDataFolderName("somegame");
    EXPECT_EQ(f->getWritablePath(), "/somewhere/data/somegame/");
    f->setDataFolderName("");
    // A variable that was unset is removed again, not left behind as an empty string.
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    f->setWritablePath(before);
}

}  // namespace
}  // namespace asset_test
