#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelko {

// One line of a harness script, checked before anything runs.
struct ScriptCommand {
    enum class Kind {
        Frames,
        Wait,
        Tap,
        Down,
        Move,
        Up,
        Back,
        Background,
        Foreground,
        Advance,
        Host,
        Dump,
        Screenshot,
        Kill,
        Quit,
        Capture
    };
    Kind kind = Kind::Frames;
    int line = 0;
    int64_t count = 0;         // frames, or the host code
    int64_t microseconds = 0;  // wait, advance
    float x = 0, y = 0;        // touches, in design points
    std::string path;          // dump, screenshot, capture
};

// Parses a whole script. On a bad line returns false with "line N: <text>: <reason>".
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

// Seconds written as a decimal ("1.5", "0.000001"), read exactly to the microsecond.
bool parseSeconds(const std::string& s, int64_t& microseconds);

// Frames that `wait` runs for a duration: ceil(S × 60), in integers.
inline int64_t framesForWait(int64_t microseconds) {
    return (microseconds * 60 + 999999) / 1000000;
}

}  // namespace pelko
