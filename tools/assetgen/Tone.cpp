/*
 * Renders notes as sine samples, then wraps them in a 44-byte WAV header followed by the sample
 * data. All samples are made first because the header states their byte count ahead of them.
 */
#include "tools/assetgen/Tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {
namespace {

// Writes the low byte first whatever the host's byte order, as WAV requires.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v & 0xff));
    out.push_back(uint8_t((v >> 8) & 0xff));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

void tag(std::vector<uint8_t>& out, const char* fourcc) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(fourcc[i]));
}

}  // namespace

std::vector<uint8_t> synthesizeWav(const std::vector<double>& notesHz, double seconds, int sampleRate) {
    const size_t total = static_cast<size_t>(std::lround(seconds * sampleRate));
    // At least 1, so an empty note list does not divide by zero; it yields a header with no
    // samples.
    const size_t count = std::max<size_t>(notesHz.size(), 1);
    const size_t perNote = total / count;
    const double amplitude = 0.45 * 32767.0;
    const size_t rise = std::max<size_t>(1, size_t(sampleRate * 0.004));

    std::vector<int16_t> samples;
    samples.reserve(total);
    for (size_t n = 0; n < notesHz.size(); ++n) {
        // The last note takes the rounding remainder so the length is exact.
        size_t len = n + 1 == notesHz.size() ? total - samples.size() : perNote;
        size_t fade = std::max<size_t>(1, len / 4);
        for (size_t i = 0; i < len; ++i) {
            double env = 1.0;
            if (i < rise) env = double(i) / double(rise);
            // The last quarter falls linearly: with len 400 and fade 100, sample 301 gets 0.99 and
            // sample 399 gets 0.01. The minimum lets the lower ramp win where rise and fade
            // overlap.
            if (i + fade > len) env = std::min(env, double(len - i) / double(fade));
            double t = double(i) / sampleRate;
            double v = std::sin(2.0 * std::numbers::pi * notesHz[n] * t) * env * amplitude;
            samples.push_back(static_cast<int16_t>(std::lround(v)));
        }
    }

    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    tag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, so 44 header bytes count as 36.
    put32(out, 36 + dataBytes);
    tag(out, "WAVE");
    tag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, uint32_t(sampleRate));
    put32(out, uint32_t(sampleRate * 2));
    put16(out, 2);
    put16(out, 16);
    tag(out, "data");
    put32(out, dataBytes);
    for (int16_t s : samples) put16(out, uint16_t(s));
    return out;
}

}  // namespace assetgen
