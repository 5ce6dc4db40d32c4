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

    // Test seam: while a replay is installed, each draw first asks it; a value it supplies
    // replaces the engine's draw (the engine does not advance). Null removes it.
    class Replay {
    public:
        virtual ~Replay() = default;
        virtual bool NextInt(int a, int b, int& value) = 0;
        virtual bool NextFloat(float a, float b, float& value) = 0;
    };
    static void SetReplay(Replay* replay);

private:
    static Replay* replay_;

    std::mt19937 engine_;
};
