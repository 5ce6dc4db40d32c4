#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/sim/SimOptions.h"

namespace pelko::sim {

// The state at the end of a visit or of a day.
struct SimRow {
    int run = 0;
    uint32_t seed = 0;
    int day = 0;        // 1-based
    int visit = 0;      // 1-based; 0 for the end-of-day row
    int64_t clock = 0;  // seconds since midnight of day 1 on the virtual clock
    int money = 0;
    int level = 0;
    int exp = 0;
    int typesMet = 0;
    int diary = 0;
    int neets = 0;
    int defeats = 0;
    // New NEETs seen in the house, by the food served when they showed up.
    std::array<int, 5> arrivals{};
    int64_t earned = 0;
    int64_t spent = 0;
    int weaponSteps = 0;  // the weapons' levels added up
    int videos = 0;       // reward videos asked for (the stand-in host plays each to its end)
};

// One foreground or background of the app, at its virtual clock time.
struct SimEvent {
    bool foreground = false;
    int64_t clock = 0;  // seconds since midnight of day 1
};

// Money paid out, with what it bought: "food potato", "weapon 2 to 3".
struct SimPurchase {
    int64_t clock = 0;  // seconds since midnight of day 1
    int price = 0;
    int moneyAfter = 0;
    std::string what;
};

struct SimRun {
    std::vector<SimRow> rows;
    std::vector<SimEvent> events;
    std::vector<SimPurchase> purchases;
};

// Plays one seeded run of the player model on the real game, headless, frame by frame in
// each visit; the time between visits passes in the background.
class Simulator {
public:
    explicit Simulator(const SimOptions& options) : options_(options) {}

    // onEnd runs after the last visit with the game still alive (for reading its own state);
    // onFrame before the player's turn in each frame (for the tests to touch the game too).
    SimRun run(int runIndex, uint32_t seed, const std::function<void()>& onEnd = {},
               const std::function<void(int64_t)>& onFrame = {});

    // Seconds since midnight of the day at which visit v (0-based) starts.
    static int64_t visitStart(int v, int visitsPerDay);

private:
    SimOptions options_;
};

}  // namespace pelko::sim
