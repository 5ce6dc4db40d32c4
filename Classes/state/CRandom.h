#pragma once

#include <random>

// The game's one random generator: MT19937 seeded once from the system's random device.
class CRandom {
public:
    CRandom();
    ~CRandom();

    // Uniform in [a, b], both ends possible.
    int GetRandom(int a, int b);
    // Uniform in [a, b).
    float GetRandom(float a, float b);

private:
    std::mt19937 engine_;
};
