#pragma once

#include <cstdint>
#include <random>

#include "tools/sim/SimOptions.h"

namespace pelko::sim {

// The player model: one action every few frames, through the game's real touches, in a fixed
// order of wishes (answer the offer, leave the tutorial and open windows, buy food, buy or
// upgrade a weapon, hold the candy, tap or throw at a NEET).
class SimPlayer {
public:
    SimPlayer(const SimOptions& options, uint32_t seed) : o_(options), rng_(seed), seed_(seed) {}

    void act(int64_t frame);

    // Reward videos asked for so far.
    int videosAsked() const { return videosAsked_; }

private:
    enum class Shop { Food, Buy, Upgrade, Hold };

    // The food wanted, or the most expensive one below it that the money pays for.
    int food() const;
    // The next weapon step the money pays for, the cheapest of buying a weapon not owned and
    // upgrading the one in hand; false for none.
    bool wantWeapon(Shop& shop, int& weapon) const;
    // The weapon the player keeps in hand when it is not the one equipped; -1 for none.
    int holdWanted() const;
    bool answerOffer();
    void continueShopping();
    void tapNeet();

    const SimOptions& o_;
    std::mt19937 rng_;
    int wait_ = 0;
    int step_ = 0;
    int64_t nextFoodTry_ = 0;
    int closeTries_ = 0;
    int videosAsked_ = 0;
    uint32_t seed_;
    Shop shopping_ = Shop::Food;
    int shopWeapon_ = 0;
};

}  // namespace pelko::sim
