#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

constexpr int kToneSampleRate = 44100;

// A mono 16-bit PCM WAV file: the notes one after another, sine waves of equal length, each
// with a short rise and a fade so consecutive notes are heard apart and nothing clicks.
std::vector<uint8_t> synthesizeWav(const std::vector<double>& notesHz, double seconds,
                                   int sampleRate = kToneSampleRate);

}  // namespace assetgen
