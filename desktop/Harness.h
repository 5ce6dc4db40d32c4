#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desktop/Script.h"

namespace pelko {

struct HarnessOptions {
    std::string assets;  // empty: the generated placeholder pack
    std::string data;    // empty: a temporary folder when headless, else the user's data folder
    bool headless = false;
    std::optional<int64_t> epoch;
    std::optional<uint32_t> seed;
    std::optional<int> loadDelay;
    std::string script;
    int64_t frames = 0;
    std::string screenshot;
    std::string dump;
    bool noSave = false;  // read the save, write nothing
    int windowWidth = 405;
    int windowHeight = 720;
    std::string feedServer;  // empty: the controller's default
    std::string feedCa;      // an extra certificate authority for HTTPS
    bool fetchFeed = false;
    std::vector<int> hostCodes;      // sent through the host's export before the first frame
    std::optional<bool> answerQuit;  // the host's answer to "Quit" without asking
    bool windowGiven = false;        // --window said so: the remembered size is not used
    bool help = false;
    bool version = false;
    bool ads = false;      // the ad placeholders and their demo
    std::string language;  // --language: the pack of that language; empty: the locale's (window)
    bool verbose = false;  // the engine's and game's debug log on standard error
};

// What --help and --version print.
std::string usageText();
std::string versionText();

// False with a one-line message on bad arguments.
bool parseArguments(const std::vector<std::string>& args, HarnessOptions& out, std::string& error);

// The headless clock: epoch + the time of every frame tick plus every advance, in integer
// microseconds, so an hour of frames does not drift as a float sum would.
class VirtualClock {
public:
    explicit VirtualClock(int64_t epochSeconds) : epoch_(epochSeconds) {}
    void tick() { ++ticks_; }
    void advance(int64_t microseconds) { advanced_ += microseconds; }
    // Whether an advance, or `frames` more ticks, keep the clock at or below limitSeconds (at
    // most kClockLimitSeconds), with no overflow on the way, whatever is asked.
    bool canAdvance(int64_t microseconds, int64_t limitSeconds) const {
        return microseconds >= 0 && microseconds <= roomMicroseconds(limitSeconds) - elapsedMicroseconds();
    }
    bool canTick(int64_t frames, int64_t limitSeconds) const {
        const int64_t room = roomMicroseconds(limitSeconds) - advanced_;
        if (room < 0 || frames < 0) return false;
        // The most ticks T with T * 1000000 / 60 <= room, from room + 1 = q * 1000000 + m.
        const int64_t q = room / 1000000, m = room % 1000000 + 1;
        const int64_t most = 60 * q + (60 * m - 1) / 1000000;
        return frames <= most - ticks_;
    }
    // ticks * 1000000 / 60 without forming the product, which could pass int64 first.
    int64_t elapsedMicroseconds() const {
        return ticks_ / 60 * 1000000 + ticks_ % 60 * 1000000 / 60 + advanced_;
    }
    int64_t seconds() const { return epoch_ + elapsedMicroseconds() / 1000000; }
    int64_t microsecondPart() const { return elapsedMicroseconds() % 1000000; }

private:
    int64_t roomMicroseconds(int64_t limitSeconds) const {
        if (limitSeconds < epoch_) return -1;
        return std::min(limitSeconds - epoch_, INT64_MAX / 1000000) * 1000000;
    }
    int64_t epoch_;
    int64_t ticks_ = 0;
    int64_t advanced_ = 0;
};

// The furthest the harness's clock counts: past it its microseconds would not fit an int64
// (about 292,000 years on). The game keeps its own clock values within 2^53 s, further still,
// so the game counts every second the harness reaches (2038 is no limit to either).
constexpr int64_t kClockLimitSeconds = INT64_MAX / 1000000;

// Runs the app as the options say; returns the process's exit status.
int runHarness(const HarnessOptions& options);

// --fetch-feed: one fetch of the announcement feed, each entry printed to standard output as
// caption, url and app id separated by tabs; 0 on success (also with no entries), 1 on a failure.
int runFetchFeed(const HarnessOptions& options);

}  // namespace pelko
