// assetgen: builds the placeholder asset pack from tools/assetgen/manifest.
//
//   assetgen --manifest FILE --words FILE --out DIR --lang CODE --font FONT --lame PROGRAM
//            --oggenc PROGRAM [--work DIR] [--jobs N] [--names 1]
//
// Pictures are drawn with cairo and pango and written with SDL_image, sheets are trimmed and
// packed here, and sounds are synthesised as WAV and handed to lame and oggenc. The same
// manifest, words, font and tools give the same bytes. --names 1 prints each picture's name
// small in a corner, for testers.

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/Painter.h"
#include "tools/assetgen/SheetPacker.h"
#include "tools/assetgen/Tone.h"
#include "tools/assetgen/Words.h"

namespace fs = std::filesystem;
using namespace assetgen;

// Pango starts fontconfig on a thread of its own, inside libraries the thread sanitizer cannot
// see into; what it reports there is theirs, not ours. Our own threads stay checked.
// The sanitizer runtime's hook has this name. NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" const char* __tsan_default_suppressions() {
    return "race:libfontconfig.so\nrace:libpangoft2-1.0.so\nrace:libpango-1.0.so\nrace:libglib-2.0.so\n"
           "race:libgobject-2.0.so\n";
}

namespace {

// The folders the launch searches, in its order. All of them exist in the pack, also those the
// placeholder leaves empty (the mother's frames live in a sheet), so it is laid out as a real one.
// clang-format off
const char* const kSearchFolders[] = {
    "zukan", "neet", "Player", "SE",
    "Player/01/attack", "Player/01/dash", "Player/01/wait", "Player/01/walk",
    "Player/02/attack", "Player/02/dash", "Player/02/wait", "Player/02/walk",
    "Player/03/attack", "Player/03/wait", "Player/03/walk",
    "Player/04/attack", "Player/04/wait", "Player/04/walk",
    "Player/05/attack", "Player/05/dash", "Player/05/wait", "Player/05/walk",
};
// clang-format on

// Marks a folder as a generated pack, so a rerun may wipe it; written first.
constexpr const char* kPackMarker = ".assetgen-pack";
// Written last: the build's output, present only after a complete run.
constexpr const char* kStamp = ".assetgen-stamp";
// Where each picture holds text: "NAME X Y W H" a line, in the picture's pixels from its top
// left, so a test can tell when another picture is drawn over it.
constexpr const char* kTextPlaces = ".assetgen-text";

constexpr int kMaxTextureSide = 4096;
constexpr int kFrameGap = 2;
constexpr int kJpegQuality = 92;

struct Options {
    std::string manifest, words, out, lang, font, lame, oggenc, work, names;
    int jobs = 0;
};

bool parseArgs(int argc, char** argv, Options& o) {
    std::map<std::string, std::string*> flags = {
        {"--manifest", &o.manifest}, {"--out", &o.out},     {"--lang", &o.lang},
        {"--font", &o.font},         {"--lame", &o.lame},   {"--oggenc", &o.oggenc},
        {"--work", &o.work},         {"--words", &o.words}, {"--names", &o.names},
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return false;
        if (a == "--jobs") {
            o.jobs = std::atoi(argv[++i]);
        } else if (flags.count(a)) {
            *flags[a] = argv[++i];
        } else {
            return false;
        }
    }
    if (o.work.empty()) o.work = o.out + ".work";
    if (o.jobs <= 0) o.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    return !o.manifest.empty() && !o.words.empty() && !o.out.empty() && !o.lang.empty() && !o.font.empty() &&
           !o.lame.empty() && !o.oggenc.empty();
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

bool writeFile(const fs::path& path, const std::string& data) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(data.data(), std::streamsize(data.size()));
    return bool(out);
}

// For the shell: everything in single quotes, a quote itself closed, escaped and reopened.
std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

bool prepareOutput(const fs::path& out, std::string& error) {
    std::error_code ec;
    if (fs::exists(out)) {
        if (!fs::is_empty(out) && !fs::exists(out / kPackMarker)) {
            error = out.string() + " holds files that are not a generated pack; not touching it";
            return false;
        }
        fs::remove_all(out, ec);
        if (ec) {
            error = "cannot clear " + out.string() + ": " + ec.message();
            return false;
        }
    }
    fs::create_directories(out, ec);
    if (ec || !writeFile(out / kPackMarker, "placeholder pack written by assetgen\n")) {
        error = "cannot create " + out.string();
        return false;
    }
    for (const char* folder : kSearchFolders) fs::create_directories(out / folder);
    return true;
}

// Sounds are encoded by external programs, many at once, while the pictures are drawn.
class SoundJobs {
public:
    SoundJobs(const Options& o, const std::vector<Sound>& sounds) : opt_(o), sounds_(sounds) {
        errors_.resize(sounds.size());
        for (int i = 0; i < o.jobs; ++i) workers_.emplace_back([this] { work(); });
    }

    bool finish(std::string& error) {
        for (std::thread& t : workers_) t.join();
        for (size_t i = 0; i < errors_.size(); ++i) {
            if (!errors_[i].empty()) {
                error = sounds_[i].name + ": " + errors_[i];
                return false;
            }
        }
        return true;
    }

private:
    void work() {
        for (size_t i = next_++; i < sounds_.size(); i = next_++) errors_[i] = encode(i);
    }

    std::string encode(size_t i) const {
        const Sound& s = sounds_[i];
        fs::path wav = fs::path(opt_.work) / (std::to_string(i) + ".wav");
        fs::path out = fs::path(opt_.out) / s.name;
        std::vector<uint8_t> pcm = synthesizeWav(s.notes, s.seconds);
        if (!writeFile(wav, std::string(pcm.begin(), pcm.end()))) return "cannot write " + wav.string();
        fs::create_directories(out.parent_path());
        std::string cmd;
        if (endsWith(s.name, ".ogg")) {
            // oggenc picks a random stream serial unless given one; a fixed one keeps the bytes.
            cmd = shellQuote(opt_.oggenc) + " --quiet --serial " + std::to_string(1000 + i) + " -q 3 -o " +
                  shellQuote(out.string()) + " " + shellQuote(wav.string());
        } else {
            cmd = shellQuote(opt_.lame) + " --quiet --noreplaygain -m m -b 64 " + shellQuote(wav.string()) +
                  " " + shellQuote(out.string());
        }
        int status = std::system(cmd.c_str());
        if (status != 0) {
            return "encoder failed (status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
                   "): " + cmd;
        }
        return "";
    }

    const Options& opt_;
    const std::vector<Sound>& sounds_;
    std::atomic<size_t> next_{0};
    std::vector<std::string> errors_;
    std::vector<std::thread> workers_;
};

void noteText(const Painter& painter, const std::string& name, std::string& places) {
    for (const SDL_Rect& r : painter.lastText())
        places += name + " " + std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.w) +
                  " " + std::to_string(r.h) + "\n";
}

bool savePicture(Painter& painter, const Picture& p, const fs::path& out, std::string& places,
                 std::string& error) {
    SDL_Surface* s = painter.render(p);
    if (!s) {
        error = p.name + ": cannot draw: " + SDL_GetError();
        return false;
    }
    noteText(painter, p.name, places);
    fs::path path = out / p.name;
    fs::create_directories(path.parent_path());
    int rc =
        endsWith(p.name, ".jpg") ? IMG_SaveJPG(s, path.c_str(), kJpegQuality) : IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = p.name + ": cannot save: " + IMG_GetError();
        return false;
    }
    return true;
}

bool buildSheet(Painter& painter, const Sheet& sheet, const fs::path& out, std::string& places,
                std::string& error) {
    std::vector<SDL_Surface*> canvases;
    std::vector<SDL_Rect> trims;
    std::vector<std::pair<int, int>> sizes;
    auto cleanup = [&] {
        for (SDL_Surface* s : canvases) SDL_FreeSurface(s);
    };
    for (const Picture& f : sheet.frames) {
        SDL_Surface* s = painter.render(f);
        if (!s) {
            error = f.name + ": cannot draw: " + SDL_GetError();
            cleanup();
            return false;
        }
        noteText(painter, f.name, places);
        canvases.push_back(s);
        // The padding is what a sheet trims: a figure may leave the edges of its body clear, and
        // the body stays whole so the frame's place in the game does not move.
        trims.push_back(bodyRect(f));
        sizes.emplace_back(trims.back().w, trims.back().h);
    }
    std::vector<bool> rotated = chooseRotations(sizes);
    std::vector<PackRect> rects(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        rects[i].w = rotated[i] ? sizes[i].second : sizes[i].first;
        rects[i].h = rotated[i] ? sizes[i].first : sizes[i].second;
    }
    int texW = 0, texH = 0;
    if (!packShelves(rects, kMaxTextureSide, kFrameGap, texW, texH, error)) {
        error = sheet.plist + ": " + error;
        cleanup();
        return false;
    }
    SDL_Surface* texture = SDL_CreateRGBSurfaceWithFormat(0, texW, texH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!texture) {
        error = sheet.plist + ": " + SDL_GetError();
        cleanup();
        return false;
    }
    SDL_FillRect(texture, nullptr, SDL_MapRGBA(texture->format, 0, 0, 0, 0));
    std::vector<FrameRecord> records;
    for (size_t i = 0; i < canvases.size(); ++i) {
        copyRegion(canvases[i], trims[i], texture, rects[i].x, rects[i].y, rotated[i]);
        const Picture& f = sheet.frames[i];
        records.push_back({f.name, rects[i].x, rects[i].y, trims[i].w, trims[i].h, bool(rotated[i]),
                           trims[i].x, trims[i].y, f.width, f.height});
    }
    cleanup();
    int rc = IMG_SavePNG(texture, (out / sheet.texture).c_str());
    SDL_FreeSurface(texture);
    if (rc != 0) {
        error = sheet.texture + ": cannot save: " + IMG_GetError();
        return false;
    }
    if (!writeFile(out / sheet.plist, writePlist(sheet.format, records, sheet.texture, texW, texH))) {
        error = "cannot write " + sheet.plist;
        return false;
    }
    return true;
}

std::string stringsFile(const Manifest& m, const std::string& lang) {
    std::string s = "/* Placeholder strings of the pelko asset pack, language " + lang + " */\n";
    for (const StringEntry& e : m.strings) s += "\"" + e.key + "\" = \"" + e.value + "\";\n";
    return s;
}

int fail(const std::string& message) {
    std::cerr << "assetgen: " << message << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!parseArgs(argc, argv, opt)) {
        return fail(
            "usage: assetgen --manifest FILE --words FILE --out DIR --lang CODE --font FONT --lame PROGRAM "
            "--oggenc PROGRAM [--work DIR] [--jobs N] [--names 1]");
    }
    std::string text, error;
    if (!readFile(opt.manifest, text)) return fail("cannot read " + opt.manifest);
    Manifest m;
    if (!parseManifest(text, opt.lang, m, error)) return fail(opt.manifest + ": " + error);
    PainterOptions paint;
    paint.font = opt.font;
    paint.lang = opt.lang;
    paint.names = opt.names == "1";
    if (!readFile(opt.words, text)) return fail("cannot read " + opt.words);
    if (!parseWords(text, opt.lang, paint.words, error)) return fail(opt.words + ": " + error);

    const fs::path out = opt.out;
    if (!prepareOutput(out, error)) return fail(error);
    std::error_code ec;
    fs::remove_all(opt.work, ec);
    fs::create_directories(opt.work);

    SoundJobs sounds(opt, m.sounds);

    bool ok = true;
    std::string places;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    {
        Painter painter;
        ok = painter.open(paint, error);
        for (size_t i = 0; ok && i < m.pictures.size(); ++i)
            ok = savePicture(painter, m.pictures[i], out, places, error);
        for (size_t i = 0; ok && i < m.sheets.size(); ++i)
            ok = buildSheet(painter, m.sheets[i], out, places, error);
    }
    IMG_Quit();
    if (ok && !writeFile(out / kTextPlaces, places)) {
        error = std::string("cannot write ") + kTextPlaces;
        ok = false;
    }
    if (ok && !writeFile(out / m.stringsPath, stringsFile(m, opt.lang))) {
        error = "cannot write " + m.stringsPath;
        ok = false;
    }
    std::string soundError;
    bool soundsOk = sounds.finish(soundError);
    fs::remove_all(opt.work, ec);
    if (!ok) return fail(error);
    if (!soundsOk) return fail(soundError);

    size_t frames = 0;
    for (const Sheet& s : m.sheets) frames += s.frames.size();
    std::ostringstream stamp;
    stamp << "language " << opt.lang << "\n"
          << m.pictures.size() << " pictures\n"
          << m.sheets.size() << " sheets, " << frames << " frames\n"
          << m.sounds.size() << " sounds\n";
    if (!writeFile(out / kStamp, stamp.str())) return fail("cannot write the stamp");
    return 0;
}
