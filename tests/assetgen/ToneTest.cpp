#include "tools/assetgen/Tone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace assetgen {
namespace {

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

int16_t sample(const std::vector<uint8_t>& b, size_t i) {
    return int16_t(b[44 + 2 * i] | b[45 + 2 * i] << 8);
}

TEST(Tone, WritesAMonoPcmWaveOfTheExactLength) {
    std::vector<uint8_t> wav = synthesizeWav({440, 660, 880}, 0.35);
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(wav[20] | wav[21] << 8, 1);  // PCM
    EXPECT_EQ(wav[22] | wav[23] << 8, 1);  // mono
    EXPECT_EQ(le32(wav, 24), uint32_t(kToneSampleRate));
    EXPECT_EQ(wav[34] | wav[35] << 8, 16);
    EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
    const uint32_t samples = uint32_t(std::lround(0.35 * kToneSampleRate));
    EXPECT_EQ(le32(wav, 40), samples * 2);
    EXPECT_EQ(le32(wav, 4), 36 + samples * 2);
    EXPECT_EQ(wav.size(), 44 + samples * 2);
}

// Each note sounds at its own pitch, in order: counted by zero crossings in the middle of its
// share of the length, away from the rise and the fade.
TEST(Tone, PlaysEachNoteAtItsPitchInTurn) {
    const std::vector<double> notes = {262, 1047, 523};
    const double seconds = 0.6;
    std::vector<uint8_t> wav = synthesizeWav(notes, seconds);
    const size_t perNote = size_t(seconds * kToneSampleRate) / notes.size();
    for (size_t n = 0; n < notes.size(); ++n) {
        size_t from = n * perNote + perNote / 5, to = n * perNote + perNote * 3 / 5;
        int crossings = 0;
        for (size_t i = from + 1; i < to; ++i) {
            if ((sample(wav, i - 1) < 0) != (sample(wav, i) < 0)) ++crossings;
        }
        double hz = crossings / 2.0 / (double(to - from) / kToneSampleRate);
        EXPECT_NEAR(hz, notes[n], notes[n] * 0.03) << "note " << n;
    }
    // Silent at both ends, so a sound neither starts nor stops with a click.
    EXPECT_LT(std::abs(sample(wav, 0)), 200);
    EXPECT_LT(std::abs(sample(wav, size_t(seconds * kToneSampleRate) - 1)), 200);
}

}  // namespace
}  // namespace assetgen
