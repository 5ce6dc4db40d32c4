/*
 * Shared ground for the asset tests: helpers that build the smallest image headers a size reader
 * needs, and a fixture that runs the engine over a temporary resource folder. A test writes its
 * files through the fixture, asks the engine for them by name, then looks at the captured log and
 * the list of missing assets. The engine's singletons outlive a single test, so the fixture's
 * teardown resets the settings that tests change.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TempFolder.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/null/NullGraphics.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Missing.h"
#include "engine/core/Scene.h"
#include "tests/engine/core/EngineTestSupport.h"

namespace asset_test {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60.0f;

// Binary mode keeps line-ending bytes, such as those in the PNG signature, from being translated.
// The temporary stream closes at the end of its statement, so the file is complete on return.
inline void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Most significant byte first, the order PNG uses: 13 becomes 00 00 00 0D.
inline void put32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The signature and the IHDR chunk: all a reader of sizes looks at.
inline std::string pngHeader(uint32_t w, uint32_t h) {
    std::string b = "\x89PNG\r\n\x1a\n";
    // The length covers the data alone, not the chunk name or the CRC: 4 + 4 + 5 bytes.
    put32(b, 13);
    b += "IHDR";
    put32(b, w);
    put32(b, h);
    b += std::string("\x08\x06\x00\x00\x00", 5);
    put32(b, 0);  // CRC, not checked by a size reader
    return b;
}

// The big-endian length counts its own two bytes but not the marker, so a 14-byte payload is
// stored as 16. The payload must stay within 65533 bytes.
inline std::string segment(uint8_t marker, const std::string& payload) {
    std::string s = {'\xFF', static_cast<char>(marker)};
    size_t len = payload.size() + 2;
    s.push_back(static_cast<char>(len >> 8));
    s.push_back(static_cast<char>(len & 0xFF));
    return s + payload;
}

// SOI, an APP0 segment, then a start-of-frame segment (SOF0 baseline by default) of w × h.
inline std::string jpegHeader(uint16_t w, uint16_t h, uint8_t sof = 0xC0) {
    std::string s = "\xFF\xD8";
    // The explicit length is needed because the data holds zero bytes, at which a plain literal
    // would be cut short.
    s += segment(0xE0, std::string("JFIF\0\x01\x02\x00\x00\x01\x00\x01\x00\x00", 14));
    // Height comes before width here, the reverse of the PNG header.
    std::string frame = {8,
                         static_cast<char>(h >> 8),
                         static_cast<char>(h & 0xFF),
                         static_cast<char>(w >> 8),
                         static_cast<char>(w & 0xFF),
                         3};
    frame += std::string("\x01\x22\x00\x02\x11\x01\x03\x11\x01", 9);
    return s + segment(sof, frame);
}

using TempDir = engine::TempFolder;

// Fresh singletons with the null backends, the resource root in a temporary folder and the log
// captured; torn down after the test.
class AssetTest : public engine_test::EngineFixture {
protected:
    void SetUp() override {
        // A fatal check leaves only this function; a derived SetUp that calls it carries on with
        // its own next line.
        ASSERT_TRUE(dir_.ok());
        ASSERT_NO_FATAL_FAILURE(StartEngine(dir_.path()));
        CaptureLog();
    }
    // The log is released last, so that messages from the shutdown and the resets are still
    // captured.
    void TearDown() override {
        StopEngine();
        engine::TextureCache::getInstance()->setLoadDelayFrames(0);
        engine::FileUtils::getInstance()->setResourceRoot("");
        engine::FileUtils::getInstance()->setSearchPaths({});
        ReleaseLog();
    }

    void frame() { engine::Director::getInstance()->mainLoop(kDt); }
    void write(const std::string& relative, const std::string& bytes) {
        writeFile(dir_.file(relative), bytes);
    }
    // Returns a count and not a flag, so that a test can also notice a name listed twice.
    size_t missingCount(const std::string& name) const {
        size_t n = 0;
        for (const auto& m : engine::missingAssets())
            if (m == name) ++n;
        return n;
    }

    TempDir dir_{"pelko-assets"};
};

}  // namespace asset_test
