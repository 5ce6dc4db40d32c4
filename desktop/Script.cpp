/*
 * Turns a script's text into checked commands, one for each line that holds more than blanks and a
 * comment, and stops at the first bad line. parseScript splits a line at whitespace, chooses the
 * kind from the first word and hands numbers to parseInt, parseFloat or parseSeconds, which refuse
 * a token with anything left over. After a failure the output still holds the commands before the
 * bad line, so callers must go by the return value.
 */
#include "desktop/Script.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace pelko {
namespace {

bool parseInt(const std::string& s, int64_t& v) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops quietly at the first character it cannot use, so "12x" would read as 12
    // without the end check; a number out of range sets ec.
    return ec == std::errc() && p == s.data() + s.size();
}

// The most frames one command may run (`frames`, and `wait` through its frames).
constexpr int64_t kMaxFrames = 100000000;

// The line as it may be printed: control bytes (a NUL would end the message) as \xNN.
std::string printable(const std::string& raw) {
    static const char* const hex = "0123456789abcdef";
    std::string out;
    for (unsigned char ch : raw) {
        // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable; a tab (0x09) comes
        // out as \x09.
        if (ch < 0x20 || ch == 0x7f) {
            out += "\\x";
            out += hex[ch >> 4];
            out += hex[ch & 15];
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out;
}

bool parseFloat(const std::string& s, float& v) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also reads "inf" and "nan", hence the isfinite test.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
}

}  // namespace

bool parseSeconds(const std::string& s, int64_t& microseconds) {
    size_t dot = s.find('.');
    // Without a dot, find gives npos and substr takes the whole string. So "5", "5." and ".5" are
    // all accepted, and "." alone is not.
    std::string whole = s.substr(0, dot);
    std::string frac = dot == std::string::npos ? "" : s.substr(dot + 1);
    if (whole.empty() && frac.empty()) return false;
    if (frac.size() > 6) return false;
    // This refuses a minus sign, which parseInt would take, and a second dot, which would sit in
    // frac.
    for (char c : whole + frac)
        if (c < '0' || c > '9') return false;
    int64_t w = 0;
    // A day of seconds is plenty for a script; the bound keeps the arithmetic far from overflow.
    if (!whole.empty() && (whole.size() > 9 || !parseInt(whole, w))) return false;
    int64_t f = 0;
    if (!frac.empty()) {
        // Padding to six digits turns the fraction into microseconds: "1.5" gives 500000 here and
        // 1500000 in all, with no floating-point rounding.
        std::string padded = frac + std::string(6 - frac.size(), '0');
        if (!parseInt(padded, f)) return false;
    }
    microseconds = w * 1000000 + f;
    return true;
}

bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
    out.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    using K = ScriptCommand::Kind;
    while (std::getline(in, raw)) {
        ++lineNo;
        // A '#' starts a comment anywhere in the line, even inside a file name.
        std::string line = raw.substr(0, raw.find('#'));
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string t; words >> t;) w.push_back(t);
        if (w.empty()) continue;
        ScriptCommand c;
        c.line = lineNo;
        auto fail = [&](const std::string& why) {
            while (!raw.empty() && (raw.back() == '\r' || raw.back() == '\n')) raw.pop_back();
            error = "line " + std::to_string(lineNo) + ": ";
            error += printable(raw) + ": ";
            error += why;
            return false;
        };
        const std::string& cmd = w[0];
        auto args = [&](size_t n) { return w.size() == n + 1; };
        if (cmd == "frames") {
            // The argument count is tested first, since w[1] exists only if it holds; the other
            // commands keep the same order.
            if (!args(1) || !parseInt(w[1], c.count) || c.count < 0 || c.count > kMaxFrames)
                return fail("expected: frames N (0 … 100000000)");
            c.kind = K::Frames;
        } else if (cmd == "wait" || cmd == "advance") {
            if (!args(1) || !parseSeconds(w[1], c.microseconds))
                return fail("expected: " + cmd + " SECONDS (a decimal, at most 6 places)");
            c.kind = cmd == "wait" ? K::Wait : K::Advance;
            // At the limit, 1666666666666 µs × 60, rounded up, is exactly 100000000 frames; one
            // microsecond more makes 100000001 and is refused. An advance runs no frames here, so
            // this bound does not apply to it.
            if (c.kind == K::Wait && framesForWait(c.microseconds) > kMaxFrames)
                return fail("expected: wait SECONDS (at most 1666666.666666, 100000000 frames)");
        } else if (cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "up") {
            if (!args(2) || !parseFloat(w[1], c.x) || !parseFloat(w[2], c.y))
                return fail("expected: " + cmd + " X Y (design points)");
            c.kind = cmd == "tap" ? K::Tap : cmd == "down" ? K::Down : cmd == "move" ? K::Move : K::Up;
        } else if (cmd == "back" || cmd == "background" || cmd == "foreground" || cmd == "kill" ||
                   cmd == "quit") {
            if (!args(0)) return fail(cmd + " takes no argument");
            c.kind = cmd == "back"         ? K::Back
                     : cmd == "background" ? K::Background
                     : cmd == "foreground" ? K::Foreground
                     : cmd == "kill"       ? K::Kill
                                           : K::Quit;
        } else if (cmd == "host") {
            // Negative codes are allowed; the range lets the 64-bit count be narrowed to a 32-bit
            // int without loss.
            if (!args(1) || !parseInt(w[1], c.count) || c.count < INT32_MIN || c.count > INT32_MAX)
                return fail("expected: host CODE (an integer)");
            c.kind = K::Host;
        } else if (cmd == "dump" || cmd == "screenshot") {
            if (!args(1)) return fail("expected: " + cmd + " FILE");
            c.path = w[1];
            c.kind = cmd == "dump" ? K::Dump : K::Screenshot;
        } else if (cmd == "capture") {
            if (!args(1)) return fail("expected: capture FILE");
            c.path = w[1];
            c.kind = K::Capture;
        } else {
            return fail("unknown command");
        }
        out.push_back(c);
    }
    return true;
}

}  // namespace pelko
