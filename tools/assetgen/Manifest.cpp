/*
 * Turns manifest text into a Manifest for one language. parseManifest resets the output and checks
 * the language code, then a Parser walks the lines: headers in brackets set the current section,
 * and that section decides whether the next lines are read as assets or as strings. Names and
 * string keys go into sets that last for the whole run, so repeats are caught across sections. The
 * first error stops the run with its message, and checks that need the whole text come last. The
 * output can be partly filled on failure, so it is meaningful only after a true result.
 */
#include "tools/assetgen/Manifest.h"

#include <charconv>
#include <set>
#include <sstream>

namespace assetgen {
namespace {

constexpr int kMaxSide = 4096;

// Also drops '\r', so text with Windows line endings parses the same way. A string of blanks gives
// an empty one.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Splits off the next token; a token opening with a double quote runs to the closing one, so
// names may hold spaces.
bool nextToken(const std::string& s, size_t& pos, std::string& token, std::string& error) {
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
    // False has two meanings: at the end of the line error is left alone, while an unclosed quote
    // sets it. Callers have to look at error to tell them apart.
    if (pos == s.size()) return false;
    if (s[pos] == '"') {
        size_t end = s.find('"', pos + 1);
        if (end == std::string::npos) {
            error = "unclosed quote";
            return false;
        }
        // The quotes are dropped and pos lands right after the closing one, so "a"b yields a and
        // then b. An empty pair gives an empty token, which still counts as found.
        token = s.substr(pos + 1, end - pos - 1);
        pos = end + 1;
        return true;
    }
    size_t end = s.find_first_of(" \t", pos);
    if (end == std::string::npos) end = s.size();
    token = s.substr(pos, end - pos);
    pos = end;
    return true;
}

// The whole string has to be a number: "12px" fails because characters are left over, and so do
// blanks, a leading '+' and values too large for int. out may be changed even when the result is
// false.
bool parseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool parseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Keeps empty parts, so n separators give n + 1 parts: "a//b" gives "a", "" and "b", and an empty
// string gives one empty part. Callers rely on this to notice missing pieces.
std::vector<std::string> splitOn(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = s.find(sep, start);
        parts.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

bool parseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    // Splits at the first 'x', so "64x32" gives 64 and 32, while "64x32x2" fails because "32x2" is
    // not a whole number.
    return parseInt(s.substr(0, x), w) && parseInt(s.substr(x + 1), h) && w >= 1 && h >= 1 && w <= kMaxSide &&
           h <= kMaxSide;
}

bool parseColour(const std::string& s, Colour& c) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    uint8_t v[4] = {0, 0, 0, 255};
    // Reads two hex digits per step from index 1 + i. Seven characters give three steps and leave
    // alpha at 255; nine give four. "#ff8000" becomes 255, 128, 0, 255.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        auto [end, ec] = std::from_chars(s.data() + 1 + i, s.data() + 3 + i, v[i / 2], 16);
        if (ec != std::errc() || end != s.data() + 3 + i) return false;
    }
    c = {v[0], v[1], v[2], v[3]};
    return true;
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // cannot loop. from must not be empty, or the loop would not end.
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) {
        s.replace(p, from.size(), to);
    }
    return s;
}

// Pack paths stay inside the pack.
bool safePath(const std::string& p) {
    if (p.empty() || p.front() == '/' || p.back() == '/' || p.find('\\') != std::string::npos) return false;
    // An empty part means a doubled slash, and "." or ".." would let two spellings name one file
    // or climb out of the folder.
    for (const std::string& part : splitOn(p, '/')) {
        if (part.empty() || part == "." || part == "..") return false;
    }
    return p.find_first_of("'\"\n") == std::string::npos;
}

// Holds the state of one run. The line counter and the sets of used names are not reset, so a new
// Parser is needed for each text; out is held by reference and must outlive it.
class Parser {
public:
    Parser(const std::string& lang, Manifest& out) : lang_(lang), out_(out) {}

    bool run(const std::string& text, std::string& error) {
        std::istringstream in(text);
        std::string raw;
        while (std::getline(in, raw)) {
            ++line_;
            std::string l = trim(raw);
            // '#' and '[' are tested before the section, so they have their special meaning
            // everywhere. A name that begins with one of them has to be quoted.
            if (l.empty() || l[0] == '#') continue;
            bool ok = false;
            if (l[0] == '[') {
                ok = section(l);
            } else if (section_ == Section::None) {
                ok = fail("data before any section");
            } else if (section_ == Section::Strings) {
                ok = stringLine(l);
            } else {
                ok = assetLine(l);
            }
            if (!ok) {
                error = "line " + std::to_string(line_) + ": " + error_;
                return false;
            }
        }
        line_ = 0;
        if (!finish()) {
            error = error_;
            return false;
        }
        return true;
    }

private:
    enum class Section { None, Files, Sheet, Strings };

    // Returns false so that a check can record its message and leave in one statement.
    bool fail(const std::string& why) {
        error_ = why;
        return false;
    }

    // Every asset and sheet file is named once in the pack, and every bare name once, since
    // the game finds pictures and sounds by bare name through all folders and sheets.
    bool claim(const std::string& path, bool bare) {
        // insert reports false in second when the value is already there, so one call both tests
        // and records. With bare set, a/x.ogg and b/x.ogg clash on x.ogg.
        if (!paths_.insert(path).second) return fail("'" + path + "' is named twice");
        if (bare && !bareNames_.insert(baseName(path)).second) {
            return fail("bare name '" + baseName(path) + "' is used twice in the pack");
        }
        return true;
    }

    bool section(const std::string& l) {
        if (l.back() != ']') return fail("section header without ']'");
        std::string body = l.substr(1, l.size() - 2);
        std::vector<std::string> t;
        size_t pos = 0;
        std::string tok;
        while (nextToken(body, pos, tok, error_)) t.push_back(tok);
        // The loop above ends on a false result either way; a message in error_ means that an
        // unclosed quote ended it, not the end of the header.
        if (!error_.empty()) return false;
        if (t.size() == 1 && t[0] == "files") {
            section_ = Section::Files;
            return true;
        }
        if (t.size() == 4 && t[0] == "sheet") {
            Sheet s;
            s.plist = t[1];
            s.texture = t[2];
            s.line = line_;
            if (!endsWith(s.plist, ".plist") || !endsWith(s.texture, ".png")) {
                return fail("a sheet is a .plist with a .png texture");
            }
            if (!safePath(s.plist) || !safePath(s.texture) || s.plist.find('/') != std::string::npos ||
                s.texture.find('/') != std::string::npos) {
                return fail("sheets live at the root of the pack");
            }
            if (t[3] != "format=2" && t[3] != "format=3")
                return fail("sheet format must be format=2 or format=3");
            // The check above leaves just two possible endings, so the last character gives 2 or
            // 3.
            s.format = t[3].back() - '0';
            if (!claim(s.plist, true) || !claim(s.texture, true)) return false;
            // Frame lines that follow are added to the last sheet in this list, so the push has to
            // come before the section changes.
            out_.sheets.push_back(s);
            section_ = Section::Sheet;
            return true;
        }
        if (t.size() == 2 && t[0] == "strings") {
            // A filled stringsPath doubles as the sign that the section was seen; finish uses it
            // in the same way.
            if (!out_.stringsPath.empty()) return fail("a second [strings] section");
            out_.stringsPath = replaceAll(t[1], "{lang}", lang_);
            if (!safePath(out_.stringsPath)) return fail("bad strings path");
            if (!claim(out_.stringsPath, true)) return false;
            section_ = Section::Strings;
            return true;
        }
        return fail("unknown section '" + l + "'");
    }

    bool assetLine(const std::string& l) {
        size_t pos = 0;
        std::string name, second;
        if (!nextToken(l, pos, name, error_) || !nextToken(l, pos, second, error_)) {
            return fail(error_.empty() ? "expected a name and a size or a tone" : error_);
        }
        name = replaceAll(name, "{lang}", lang_);
        if (!safePath(name)) return fail("bad name '" + name + "'");
        bool inSheet = section_ == Section::Sheet;
        if (inSheet && name.find('/') != std::string::npos) return fail("a frame name has no folder");
        // The second token picks the kind of asset: the word tone makes it a sound, and anything
        // else is read as a picture size.
        if (second == "tone") {
            if (inSheet) return fail("a sound in a sheet");
            return soundLine(l, pos, name);
        }
        return pictureLine(l, pos, name, second, inSheet);
    }

    bool soundLine(const std::string& l, size_t pos, const std::string& name) {
        Sound s;
        s.name = name;
        s.line = line_;
        if (!endsWith(name, ".mp3") && !endsWith(name, ".ogg")) return fail("a sound is .mp3 or .ogg");
        std::string notes, secs;
        if (!nextToken(l, pos, notes, error_) || !nextToken(l, pos, secs, error_)) {
            return fail("a tone needs its notes and a length in seconds");
        }
        // A line such as beep.ogg tone 440,660 0.25s Beep gives two notes, 0.25 seconds and the
        // label Beep. A trailing comma fails, as it leaves an empty last note.
        for (const std::string& n : splitOn(notes, ',')) {
            double hz = 0;
            if (!parseDouble(n, hz) || hz < 20 || hz > 20000)
                return fail("bad note '" + n + "' (Hz, 20-20000)");
            s.notes.push_back(hz);
        }
        if (secs.size() < 2 || secs.back() != 's' ||
            !parseDouble(secs.substr(0, secs.size() - 1), s.seconds) || s.seconds <= 0 || s.seconds > 60) {
            return fail("bad length '" + secs + "' (seconds, like 0.25s)");
        }
        s.label = trim(l.substr(pos));
        if (!claim(name, true)) return false;
        out_.sounds.push_back(s);
        return true;
    }

    bool pictureLine(const std::string& l, size_t pos, const std::string& name, const std::string& size,
                     bool inSheet) {
        Picture p;
        p.name = name;
        p.line = line_;
        bool jpg = endsWith(name, ".jpg");
        if (!endsWith(name, ".png") && !(jpg && !inSheet)) {
            return fail(inSheet ? "a frame is a .png" : "a picture is .png or .jpg");
        }
        if (!parseSize(size, p.width, p.height)) return fail("bad size '" + size + "' (WxH, 1-4096)");
        std::string colour;
        if (!nextToken(l, pos, colour, error_) || !parseColour(colour, p.colour)) {
            return fail("bad colour '" + colour + "' (#rrggbb or #rrggbbaa)");
        }
        if (jpg && p.colour.a != 255) return fail("a JPEG cannot be see-through");
        // Options come first; the label is the rest of the line.
        while (true) {
            // Remembers where the word starts, so the first one that is no option can be handed
            // back whole as the start of the label. After big Tea pot the label is Tea pot; a
            // label cannot itself begin with an option word.
            size_t before = pos;
            std::string opt;
            if (!nextToken(l, pos, opt, error_)) {
                if (!error_.empty()) return false;
                break;
            }
            if (opt == "big") {
                p.big = true;
            } else if (opt == "nolabel") {
                p.noLabel = true;
            } else if (opt.rfind("pad=", 0) == 0) {
                if (!inSheet) return fail("pad= is for sheet frames; loose pictures keep their margin");
                std::vector<std::string> v = splitOn(opt.substr(4), ',');
                // Pointers in L,T,R,B order let one loop fill the four fields.
                int* f[4] = {&p.pad.left, &p.pad.top, &p.pad.right, &p.pad.bottom};
                if (v.size() != 4) return fail("pad= takes L,T,R,B");
                for (int i = 0; i < 4; ++i) {
                    if (!parseInt(v[i], *f[i]) || *f[i] < 0) return fail("bad padding '" + opt + "'");
                }
                // At least one pixel has to remain: a width of 64 with left and right at 32 is
                // refused, with 32 and 31 it passes.
                if (p.pad.left + p.pad.right >= p.width || p.pad.top + p.pad.bottom >= p.height) {
                    return fail("padding leaves nothing to draw");
                }
            } else if (opt.rfind("pose=", 0) == 0) {
                std::vector<std::string> v = splitOn(opt.substr(5), '/');
                if (v.size() != 2 || !parseInt(v[0], p.pose) || !parseInt(v[1], p.poseCount) || p.pose < 1 ||
                    p.pose > p.poseCount || p.poseCount > 12) {
                    return fail("bad pose '" + opt + "' (K/N, 1 <= K <= N <= 12)");
                }
            } else {
                pos = before;
                break;
            }
        }
        p.label = trim(l.substr(pos));
        if (p.big && p.label.empty()) return fail("big needs a label");
        // The prefix keeps frame names apart from file paths. It would also end up in the bare
        // name, so claim is told to skip that check and the real bare name is tested just below.
        if (!claim(inSheet ? "frame:" + name : name, false)) return false;
        if (!bareNames_.insert(baseName(name)).second) {
            return fail("bare name '" + baseName(name) + "' is used twice in the pack");
        }
        if (inSheet) {
            out_.sheets.back().frames.push_back(p);
        } else {
            out_.pictures.push_back(p);
        }
        return true;
    }

    bool stringLine(const std::string& l) {
        size_t pos = 0;
        std::string lang, key, eq;
        // The equals sign has to stand alone as the third token: en title = Hello is read, en
        // title=Hello is not.
        if (!nextToken(l, pos, lang, error_) || !nextToken(l, pos, key, error_) ||
            !nextToken(l, pos, eq, error_) || eq != "=") {
            return fail("a string is LANG KEY = TEXT");
        }
        std::string value = trim(l.substr(pos));
        if (key.find_first_of(";=\"'") != std::string::npos) return fail("bad key '" + key + "'");
        // The strings format has no escapes: these would cut the entry or eat its ends.
        if (value.empty() || value.find_first_of(";\"") != std::string::npos) {
            return fail("a text is not empty and holds no ';' or '\"'");
        }
        // Lines of other languages are checked and recorded too, so a repeated key fails whichever
        // language was asked for. Just the wanted language's texts are stored.
        languages_.insert(lang);
        if (!keys_.insert(lang + " " + key).second) return fail("key '" + key + "' twice for " + lang);
        if (lang == lang_) out_.strings.push_back({key, value});
        return true;
    }

    // These checks need the whole text, so run calls this after the last line and passes its
    // message on without a line number.
    bool finish() {
        for (const Sheet& s : out_.sheets) {
            if (s.frames.empty()) return fail("sheet " + s.plist + " has no frames");
        }
        if (out_.stringsPath.empty()) return fail("no [strings] section");
        if (out_.strings.empty()) {
            std::string known;
            for (const std::string& l : languages_) known += " " + l;
            return fail("no strings for language '" + lang_ + "' (the manifest has:" + known + ")");
        }
        return true;
    }

    std::string lang_;
    Manifest& out_;
    Section section_ = Section::None;
    int line_ = 0;
    std::string error_;
    std::set<std::string> paths_, bareNames_, keys_, languages_;
};

}  // namespace

std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool endsWith(const std::string& s, const std::string& suffix) {
    // The size test has to come first, because the unsigned subtraction would wrap for a string
    // shorter than the suffix. Case matters: ".PNG" does not match ".png".
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool parseManifest(const std::string& text, const std::string& lang, Manifest& out, std::string& error) {
    out = Manifest();
    // The code is inserted into names and paths in place of {lang}, so just lowercase a to z is
    // accepted; "pt-br" is refused.
    if (lang.empty() || lang.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos) {
        error = "bad language code '" + lang + "'";
        return false;
    }
    return Parser(lang, out).run(text, error);
}

}  // namespace assetgen
