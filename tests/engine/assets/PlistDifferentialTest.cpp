// The sheet reader against Python's plistlib on generated sheets: comments, CDATA and
// processing instructions inside keys and values, entities, CRLF, indentation, odd names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TempFolder.h"

namespace engine {
namespace {

// Binary mode keeps CRLF as it was generated. A file that cannot be opened reads as an empty
// string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Two digits per byte, high half first: "a" gives "61". Names holding tabs or line breaks thus
// cannot break the line format. The unsigned char matters, as a negative char would index outside
// digits.
std::string hex(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The frames as plist_cases.py writes what plistlib read: sorted lines of hex name, x, y, w, h,
// rotated.
std::string describe(const SheetData& sheet) {
    std::vector<std::string> lines;
    for (const auto& f : sheet.frames) {
        // Room enough: four 32-bit ints of up to 11 characters, five tabs, the flag and the
        // terminator come to 51 bytes.
        char nums[96];
        std::snprintf(nums, sizeof nums, "\t%d\t%d\t%d\t%d\t%d", static_cast<int>(f.rect.origin.x),
                      static_cast<int>(f.rect.origin.y), static_cast<int>(f.rect.size.x),
                      static_cast<int>(f.rect.size.y), f.rotated ? 1 : 0);
        lines.push_back(hex(f.name) + nums);
    }
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

TEST(PlistDifferential, ReadsWhatPlistlibReads) {
    TempFolder dir("pelko-plist-cases");
    ASSERT_TRUE(dir.ok());
    constexpr int kCases = 300;
    // The single quotes keep paths with spaces whole in the shell. A non-zero status, as when
    // python3 is absent, ends the test before any case is read.
    const std::string cmd = std::string("python3 '") + PELKO_SOURCE_DIR +
                            "/tests/engine/assets/plist_cases.py' '" + dir.path() + "' " +
                            std::to_string(kCases) + " 27";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    int same = 0;
    for (int n = 0; n < kCases; ++n) {
        const std::string base = dir.path() + "/case_" + std::to_string(n);
        SCOPED_TRACE(base + ".plist");
        SheetData sheet;
        std::string error;
        // A sheet that fails to parse ends the run here, while a difference in the frames below is
        // reported and the loop goes on to the next case.
        ASSERT_TRUE(parseSpriteSheet(readAll(base + ".plist"), sheet, error)) << error;
        EXPECT_EQ(sheet.format, 2);
        EXPECT_EQ(sheet.textureFileName, "sheet.png");
        const std::string want = readAll(base + ".expected");
        EXPECT_EQ(describe(sheet), want);
        // The comparison adds 1 when equal, which gives the total printed at the end.
        same += describe(sheet) == want;
    }
    std::printf("sheets read as plistlib reads them: %d of %d\n", same, kCases);
}

}  // namespace
}  // namespace engine
