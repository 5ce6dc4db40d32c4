#include "state/CRandom.h"

#include "engine/core/Clock.h"

CRandom::Replay* CRandom::replay_ = nullptr;

void CRandom::SetReplay(Replay* replay) {
    replay_ = replay;
}

CRandom::CRandom() {
    engine_.seed(std::mt19937::default_seed);
    // The seed draw goes through the engine so a harness run can fix it (--seed).
    std::mt19937 seeded(engine::RandomSeed::next());
    engine_ = seeded;
}

CRandom::~CRandom() {}

int CRandom::GetRandom(int a, int b) {
    int scripted = 0;
    if (replay_ != nullptr && replay_->NextInt(a, b, scripted)) return scripted;
    std::uniform_int_distribution<int> dist(a, b);
    return dist(engine_);
}

float CRandom::GetRandom(float a, float b) {
    float scripted = 0.0f;
    if (replay_ != nullptr && replay_->NextFloat(a, b, scripted)) return scripted;
    std::uniform_real_distribution<float> dist(a, b);
    float r = dist(engine_);
    // a + (b - a) * u rounds up to b for u close to 1 in single precision, but the range is
    // half-open: draw again. An empty range (a == b) has only a to give.
    while (r >= b && a < b) r = dist(engine_);
    return r;
}
