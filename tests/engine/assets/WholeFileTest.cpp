// Pictures the engine saves (the game's captures, F12, the harness's screenshots) appear whole
// under their names or not at all; a name that is a link or a device is written through.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/assets/TempFolder.h"
#include "engine/assets/WholeFile.h"
#include "engine/backend/null/NullGraphics.h"

namespace {

namespace fs = std::filesystem;

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Noise, so the file is about as large as its pixels (16 KiB).
engine::Image noisyPicture() {
    std::mt19937 random(7);
    std::vector<uint8_t> rgba(64 * 64 * 4);
    for (auto& b : rgba) b = static_cast<uint8_t>(random());
    engine::Image image;
    EXPECT_TRUE(image.initWithRawData(rgba.data(), rgba.size(), 64, 64, 8, false));
    return image;
}

// Files may grow to `bytes` while it lives: a write past it fails (EFBIG) instead of the
// signal that would end the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = signal(SIGXFSZ, SIG_IGN);
        rlimit tight = old_;
        tight.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    sighandler_t previous_ = SIG_DFL;
};

std::vector<std::string> partsIn(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".part") out.push_back(e.path().string());
    return out;
}

TEST(WholeFile, APictureIsSavedWholeOrLeavesTheNameAsItWas) {
    enum class Before { Nothing, OldFile, LinkToFile, LinkToFull };
    enum class After { Picture, OldBytes, Absent, FullDevice };
    struct Case {
        const char* name;
        Before before;
        rlim_t limit;  // 0: none
        bool saved;
        After after;
    };
    const Case cases[] = {
        {"a new name", Before::Nothing, 0, true, After::Picture},
        {"over an old file", Before::OldFile, 0, true, After::Picture},
        {"a new name, the write failing halfway", Before::Nothing, 4096, false, After::Absent},
        {"over an old file, the write failing halfway", Before::OldFile, 4096, false, After::OldBytes},
        // The file the link names is written, the link stays.
        {"a link to a file", Before::LinkToFile, 0, true, After::Picture},
        // Written in place and failing; never a file renamed over the device.
        {"a link to a full device", Before::LinkToFull, 0, false, After::FullDevice},
    };
    const engine::Image picture = noisyPicture();
    const std::string old = "an old picture, kept whole";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::TempFolder dir;
        const std::string path = dir.path() + "/shot.png";
        const std::string linked = dir.path() + "/linked.png";
        switch (c.before) {
            case Before::Nothing:
                break;
            case Before::OldFile:
                std::ofstream(path, std::ios::binary) << old;
                break;
            case Before::LinkToFile:
                std::ofstream(linked, std::ios::binary) << old;
                fs::create_symlink(linked, path);
                break;
            case Before::LinkToFull:
                if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full here";
                fs::create_symlink("/dev/full", path);
                break;
        }
        bool saved = false;
        if (c.limit) {
            FileSizeLimit limit(c.limit);
            saved = picture.saveToFile(path, false);
        } else {
            saved = picture.saveToFile(path, false);
        }
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(partsIn(dir.path()), std::vector<std::string>{});
        switch (c.after) {
            case After::Picture: {
                const std::string file = c.before == Before::LinkToFile ? linked : path;
                EXPECT_EQ(c.before == Before::LinkToFile, fs::is_symlink(path));
                int w = 0, h = 0;
                EXPECT_TRUE(engine::readImageSize(file, w, h));
                EXPECT_EQ(w, 64);
                EXPECT_GT(fs::file_size(file), 64u * 64u * 4u);
                break;
            }
            case After::OldBytes:
                EXPECT_TRUE(bytesOf(path) == old) << fs::file_size(path) << " bytes";
                break;
            case After::Absent:
                EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
                break;
            case After::FullDevice:
                EXPECT_TRUE(fs::is_symlink(path));
                EXPECT_TRUE(fs::is_character_file("/dev/full"));
                break;
        }
    }
}

// Whatever the writer, a false leaves nothing of the attempt: what it wrote before giving up
// is gone and the old file is untouched.
TEST(WholeFile, AWriterThatGivesUpLeavesNothing) {
    engine::TempFolder dir;
    const std::string path = dir.path() + "/dump.json";
    std::ofstream(path) << "{\"old\": true}\n";
    EXPECT_FALSE(engine::writeWhole(path, [](const std::string& target) {
        std::ofstream(target) << "{\"half";
        return false;
    }));
    EXPECT_EQ(bytesOf(path), "{\"old\": true}\n");
    EXPECT_EQ(partsIn(dir.path()), std::vector<std::string>{});
    EXPECT_TRUE(engine::writeWhole(path, [](const std::string& target) {
        std::ofstream(target) << "{}\n";
        return true;
    }));
    EXPECT_EQ(bytesOf(path), "{}\n");
}

}  // namespace
