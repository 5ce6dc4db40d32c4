// The stored-settings loader: a save holding any key the game reads with any value, then the
// whole app on it: launch, load, frames, the background, a day away and the foreground.
// Input: records of 10 bytes: a key (an index into the game's keys), a type (integer, float,
// bool or small integer; its top bit adds 256 to the index, so every key can be reached),
// 8 bytes of value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "actors/NeetTables.h"
#include "desktop/Harness.h"
#include "engine/assets/TempFolder.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace {

const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {"save",
                                      "noNewNeetCount",
                                      "Bgm",
                                      "Se",
                                      "Push",
                                      "canCreateNeet",
                                      "createStartTime",
                                      "createNeetCount",
                                      "createTimeMax",
                                      "money",
                                      "exp",
                                      "socialReturnLevel",
                                      "water",
                                      "potato",
                                      "drink",
                                      "dvd",
                                      "book",
                                      "nowSelectFood",
                                      "equipWeapon",
                                      "TYPE_A",
                                      "TYPE_B",
                                      "TYPE_C",
                                      "TYPE_D",
                                      "TYPE_E",
                                      "zukanPage",
                                      "diaryPage",
                                      "pageType",
                                      "diaryNum",
                                      "saveTime",
                                      "inBackGroundTime",
                                      "saveNeetNum",
                                      "neetNum",
                                      "isStartHelp",
                                      "revueCount",
                                      "GameTime",
                                      "isRevue"};
        for (int i = 1; i <= 50; ++i)
            for (const char* p : {"nowNeetType", "nowNeetLife", "runAwayTime"})
                k.push_back(p + std::to_string(i));
        for (int t = 0; t < 40; ++t) {
            k.push_back(NeetDefeatKey(t));
            k.push_back("isNewZukan" + std::to_string(t + 1));
        }
        for (int d = 1; d <= 16; ++d) k.push_back("isNewDiary" + std::to_string(d));
        // Later keys go last, so that the seeds keep theirs.
        k.push_back("StarCDtime");
        return k;
    }();
    return keys;
}

struct Paths {
    std::string data, script;
};

const Paths& Setup() {
    static const Paths paths = [] {
        // Removed at exit with the process's statics.
        static const engine::TempFolder folder("pelko-fuzz");
        if (!folder.ok()) std::abort();
        Paths p{folder.file("data"), folder.file("run.script")};
        std::ofstream(p.script) << "wait 3.5\ntap 320 568\nframes 60\nbackground\nadvance 86400\n"
                                   "foreground\nframes 60\n";
        engine::setLogSink([](const std::string&, const std::string&) {});
        return p;
    }();
    return paths;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Paths& paths = Setup();
    std::error_code ec;
    std::filesystem::remove_all(paths.data, ec);
    std::filesystem::create_directories(paths.data);
    {
        engine::SettingsStore store(paths.data + "/settings.sqlite");
        for (size_t at = 0; at + 10 <= size; at += 10) {
            const size_t index = data[at] + ((data[at + 1] & 0x80) ? 256u : 0u);
            const std::string& key = Keys()[index % Keys().size()];
            int64_t v;
            std::memcpy(&v, data + at + 2, sizeof v);
            switch (data[at + 1] % 4) {
                case 0:
                    store.setInteger64ForKey(key.c_str(), v);
                    break;
                case 1: {
                    float f;
                    std::memcpy(&f, data + at + 2, sizeof f);
                    store.setFloatForKey(key.c_str(), f);
                    break;
                }
                case 2:
                    store.setBoolForKey(key.c_str(), (v & 1) != 0);
                    break;
                // A small integer, where most of the game's ranges lie.
                default:
                    store.setIntegerForKey(key.c_str(), static_cast<int8_t>(v));
                    break;
            }
        }
    }
    pelko::HarnessOptions options;
    options.headless = true;
    options.data = paths.data;
    options.script = paths.script;
    options.assets = std::string(PELKO_BINARY_DIR) + "/assets";
    // 0, or 3 for a NaN at a dump; there is no dump here, so anything but 0 is a fault.
    if (pelko::runHarness(options) != 0) __builtin_trap();
    return 0;
}
