// The pelko program's command line: the options it takes, their checks, --help and --version.
#include <charconv>
#include <cstdint>
#include <fstream>
#include <set>

#include "desktop/Harness.h"

namespace pelko {
namespace {

// Takes a plain decimal integer and nothing else: from_chars accepts no leading space or plus
// sign, reports a value past int64 as an error, and must stop at the end of the string. So "12x"
// is refused although v already holds 12; use v only after true.
bool parseInt64(const std::string& s, int64_t& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// An option without a value; false when `a` is none.
bool flag(const std::string& a, HarnessOptions& out) {
    // The address of the matching field stands for the match, so one assignment below serves every
    // flag, and null means the text is no flag. Matching is exact: "--headless=1" is none.
    bool* set = a == "--headless"            ? &out.headless
                : a == "--help" || a == "-h" ? &out.help
                : a == "--version"           ? &out.version
                : a == "--no-save"           ? &out.noSave
                : a == "--ads"               ? &out.ads
                : a == "--fetch-feed"        ? &out.fetchFeed
                                             : nullptr;
    if (set) *set = true;
    return set != nullptr;
}

// Has to agree with valueOption: a name listed here without its own branch there or in
// numberOption falls through to the last else of numberOption and is stored as a host code.
bool takesValue(const std::string& a) {
    static const std::set<std::string> valued = {
        "--assets",     "--data",   "--script", "--screenshot",  "--dump",    "--epoch",     "--seed",
        "--load-delay", "--frames", "--window", "--feed-server", "--feed-ca", "--host-code", "--answer-quit"};
    return valued.count(a) != 0;
}

// A whole number in [low, high]; the message names the option and what it takes.
bool number(const std::string& a, const std::string& v, int64_t low, int64_t high, const char* takes,
            int64_t& n, std::string& error) {
    // The text is parsed as int64 first, so a bound such as 4294967295 is compared without
    // wrapping.
    if (parseInt64(v, n) && n >= low && n <= high) return true;
    error = a + " takes " + takes + ", not '" + v + "'";
    return false;
}

bool numberOption(const std::string& a, const std::string& v, HarnessOptions& out, std::string& error) {
    int64_t n = 0;
    if (a == "--epoch") {
        if (!number(a, v, 0, INT32_MAX, "whole seconds from 0 to 2147483647", n, error)) return false;
        // The field is an optional, so "--epoch 0" still differs from no --epoch at all.
        out.epoch = n;
    } else if (a == "--seed") {
        if (!number(a, v, 0, UINT32_MAX, "an integer from 0 to 4294967295", n, error)) return false;
        out.seed = static_cast<uint32_t>(n);
    } else if (a == "--load-delay") {
        if (!number(a, v, 0, 100000, "a frame count from 0 to 100000", n, error)) return false;
        out.loadDelay = static_cast<int>(n);
    } else if (a == "--frames") {
        if (!number(a, v, 0, 100000000, "a frame count from 0 to 100000000", n, error)) return false;
        out.frames = n;
    } else {
        if (!number(a, v, INT32_MIN, INT32_MAX, "an integer code", n, error)) return false;
        // What remains here is --host-code, which may be repeated: each code is appended in the
        // order given, where the other numeric options keep the last value.
        out.hostCodes.push_back(static_cast<int>(n));
    }
    return true;
}

bool windowOption(const std::string& v, HarnessOptions& out, std::string& error) {
    size_t x = v.find('x');
    int64_t w = 0, h = 0;
    // The npos test has to come first: x + 1 would wrap to 0 and a plain "640" would be read as
    // both width and height. "640x480" splits at index 3; in "640x480x2" the second part is
    // "480x2", which parseInt64 refuses.
    if (x == std::string::npos || !parseInt64(v.substr(0, x), w) || !parseInt64(v.substr(x + 1), h) ||
        w < 64 || h < 64 || w > 8192 || h > 8192) {
        error = "--window takes WIDTHxHEIGHT (64 … 8192 each), not '" + v + "'";
        return false;
    }
    out.windowWidth = static_cast<int>(w);
    out.windowHeight = static_cast<int>(h);
    out.windowGiven = true;
    return true;
}

// An option with its value.
bool valueOption(const std::string& a, const std::string& v, HarnessOptions& out, std::string& error) {
    if (a == "--assets" || a == "--data" || a == "--script" || a == "--screenshot" || a == "--dump") {
        // In these fields an empty string already means that the option was not given, so an empty
        // value could not be told from a missing option.
        if (v.empty()) {
            error = a + " needs a non-empty value";
            return false;
        }
        (a == "--assets"       ? out.assets
         : a == "--data"       ? out.data
         : a == "--script"     ? out.script
         : a == "--screenshot" ? out.screenshot
                               : out.dump) = v;
    } else if (a == "--window") {
        return windowOption(v, out, error);
    } else if (a == "--feed-server") {
        size_t scheme = v.find("://");
        std::string s = scheme == std::string::npos ? "" : v.substr(0, scheme);
        if ((s != "http" && s != "https") || v.size() == scheme + 3) {
            error = "--feed-server takes an http:// or https:// address, not '" + v + "'";
            return false;
        }
        out.feedServer = v;
    } else if (a == "--feed-ca") {
        // Opening the file is the whole check; what it contains is not looked at here.
        std::ifstream probe(v);
        if (v.empty() || !probe) {
            error = "--feed-ca needs a readable certificate file, not '" + v + "'";
            return false;
        }
        out.feedCa = v;
    } else if (a == "--answer-quit") {
        if (v != "yes" && v != "no") {
            error = "--answer-quit takes yes or no, not '" + v + "'";
            return false;
        }
        out.answerQuit = v == "yes";
    } else {
        return numberOption(a, v, out, error);
    }
    return true;
}

}  // namespace

// Reads left to right and stops at the first bad argument, with its message in error. Fields set
// by earlier arguments keep their new values, so after false out may be half filled.
bool parseArguments(const std::vector<std::string>& args, HarnessOptions& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (flag(a, out)) continue;
        if (!takesValue(a)) {
            error = "unknown argument '" + a + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        // The increment steps over the value, so it is not looked at as an option itself: in
        // "--data --headless" the folder is named "--headless".
        if (!valueOption(a, args[++i], out, error)) return false;
    }
    return true;
}

std::string usageText() {
    return "usage: pelko [options]\n"
           "  --assets DIR        play with the asset pack in DIR (default: the generated pack)\n"
           "  --data DIR          keep the saved game in DIR\n"
           "  --headless          no window and no sound; a virtual clock (a replay)\n"
           "  --window WxH        the window's size (otherwise the size it had last time)\n"
           "  --script FILE       run the commands in FILE (see tests/scenarios/prologue.script)\n"
           "  --frames N          run N frames after the script\n"
           "  --screenshot FILE   save the last frame as PNG\n"
           "  --dump FILE         write the game's state as JSON at the end\n"
           "  --epoch SECONDS     a virtual wall clock starting at SECONDS\n"
           "  --seed N            seed the game's random numbers\n"
           "  --load-delay N      asynchronous loads complete after N frames\n"
           "  --no-save           read the saved game, write nothing (progress is not kept)\n"
           "  --host-code CODE    send a host code at launch (repeatable: 98, 99, 100)\n"
           "  --answer-quit yes|no  answer the host's quit question without asking\n"
           "  --fetch-feed        fetch the announcement feed once and print its entries\n"
           "  --feed-server URL   the feed's server;  --feed-ca FILE  one more HTTPS authority\n"
           "  --ads               the ad placeholders on, driven as a demo\n"
           "  --help, --version\n"
           "In the window: the mouse is the finger, Esc the back key, F1 shows the keys,\n"
           "F3 the statistics, F11 full screen, F12 a screenshot, M mutes music and sound effects.\n"
           "Exit status: 0 done, 1 could not do what was asked, 2 bad arguments or script.\n";
}

std::string versionText() {
    return std::string("pelko ") + PELKO_VERSION + "\n";
}

}  // namespace pelko
