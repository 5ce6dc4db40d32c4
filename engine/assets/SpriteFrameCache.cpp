/*
 * Reads plist sprite sheets of formats 0 to 3 and keeps their frames by name in one shared table.
 * Parsing runs in layers: pugixml builds the tree, Dict pairs keys with values, Fields reads typed
 * values from a Dict, GeometryScanner takes brace strings apart, and a reader chosen by format
 * fills each frame. The sheet must parse and its texture be at hand before addParsed touches the
 * table, so a bad sheet changes nothing there. Each table entry holds one reference to its texture
 * until it is replaced or removeSpriteFrames drops it.
 */
#include "engine/assets/SpriteFrameCache.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <pugixml.hpp>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using pugi::xml_node;

// Error messages quote the input; a mangled file must not flood the log.
// Appended in place: GCC 12's -Wrestrict misfires on `"'" + std::string(...)` once inlined.
std::string quote(std::string_view s) {
    constexpr size_t kMax = 60;
    std::string out;
    // The extra 5 are the two quote marks and the three dots.
    out.reserve(std::min(s.size(), kMax) + 5);
    out += '\'';
    out.append(s.substr(0, kMax));
    if (s.size() > kMax) out += "...";
    out += '\'';
    return out;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The whole text must be the number: "12" passes, "12px" and an empty string do not. On failure
// out keeps its old value.
bool parseFloat(std::string_view s, float& out) {
    // from_chars refuses a leading '+', which writers of these files may put.
    if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    float v = 0.0f;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars takes "inf" and "nan", which no sheet means.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// "{a,b}" and "{{a,b},{c,d}}" with optional white space around every token.
class GeometryScanner {
public:
    // The scanner only views the text, so the string it was given must outlive it.
    explicit GeometryScanner(std::string_view s) : s_(s) {}

    // Reading stops at the first token that does not fit, and numbers read before it stay written:
    // "{3;4}" fails with nothing stored, "{3,x}" fails with a already 3. Callers must drop the
    // outputs on false.
    bool pair(float& a, float& b) { return eat('{') && number(a) && eat(',') && number(b) && eat('}'); }
    bool rect(float& x, float& y, float& w, float& h) {
        return eat('{') && pair(x, y) && eat(',') && pair(w, h) && eat('}');
    }
    // Needed after pair or rect, which stop at their closing brace: "{1,2}x" satisfies pair and is
    // caught only here.
    bool atEnd() {
        skipSpace();
        return i_ == s_.size();
    }

private:
    void skipSpace() {
        while (i_ < s_.size() && isSpace(s_[i_])) ++i_;
    }
    bool eat(char c) {
        skipSpace();
        if (i_ == s_.size() || s_[i_] != c) return false;
        ++i_;
        return true;
    }
    bool number(float& out) {
        skipSpace();
        // The token runs to the next comma, brace or space, and parseFloat judges it. In "{,5}"
        // the first token is empty and so fails.
        size_t start = i_;
        while (i_ < s_.size() && s_[i_] != ',' && s_[i_] != '}' && s_[i_] != '{' && !isSpace(s_[i_])) ++i_;
        return parseFloat(s_.substr(start, i_ - start), out);
    }

    std::string_view s_;
    size_t i_ = 0;
};

// A plist <dict>: alternating <key> and value elements. A repeated key keeps the later value,
// as a dictionary read from the file would.
class Dict {
public:
    // key holds the key still waiting for its value, and is null when the next element must be a
    // key. Names and nodes point into the XML document, which must therefore outlive this object.
    bool read(xml_node node, const std::string& what, std::string& error) {
        if (std::string_view(node.name()) != "dict") {
            error = what + " is not a dictionary";
            return false;
        }
        xml_node key;
        for (xml_node child = node.first_child(); child; child = child.next_sibling()) {
            // Comments and stray text between elements do not disturb the pairing.
            if (child.type() != pugi::node_element) continue;
            if (!key) {
                if (std::string_view(child.name()) != "key") {
                    error = what + ": <" + child.name() + "> where a <key> belongs";
                    return false;
                }
                key = child;
                continue;
            }
            // Two keys in a row leave key set, so this ends in the same "has no value" error as a
            // dictionary that stops after a key.
            if (std::string_view(child.name()) == "key") break;
            std::string_view name = key.child_value();
            // entries_.size() is the slot a new name is about to take. For a repeated name the old
            // slot comes back instead: keys a, b, a give the order a, b, with the value of the
            // second a.
            auto [it, inserted] = index_.try_emplace(name, entries_.size());
            if (inserted) {
                entries_.emplace_back(name, child);
            } else {
                entries_[it->second].second = child;
            }
            key = xml_node();
        }
        if (key) {
            error = what + ": key " + quote(key.child_value()) + " has no value";
            return false;
        }
        return true;
    }

    // A missing name gives a null node, whose own name is empty. The type checks in Fields thus
    // refuse it without a separate null test.
    xml_node find(std::string_view name) const {
        auto it = index_.find(name);
        return it == index_.end() ? xml_node() : entries_[it->second].second;
    }
    const std::vector<std::pair<std::string_view, xml_node>>& entries() const { return entries_; }

private:
    // Kept in file order, which gives the frames their order in the sheet; index_ maps a name to
    // its position here.
    std::vector<std::pair<std::string_view, xml_node>> entries_;
    std::unordered_map<std::string_view, size_t> index_;
};

// Reads the values of one dictionary; every failure names the dictionary and the key.
class Fields {
public:
    // The dictionary and the error string are held by reference and must outlive this object.
    Fields(const Dict& dict, std::string what, std::string& error)
        : dict_(dict), what_(std::move(what)), error_(error) {}

    // Optional keys are read as "has it and fails to read": an absent key leaves the default
    // standing, while a present but malformed one rejects the sheet.
    bool has(std::string_view key) const { return bool(dict_.find(key)); }

    // Numbers may be <integer>, <real> or a <string> holding one.
    bool number(std::string_view key, float& out) {
        xml_node v = dict_.find(key);
        std::string_view kind = v.name();
        if (kind != "integer" && kind != "real" && kind != "string") return fail(key, "is not a number");
        if (!parseFloat(trim(v.child_value()), out))
            return fail(key, quote(v.child_value()) + " is not a number");
        return true;
    }

    bool text(std::string_view key, std::string& out) {
        xml_node v = dict_.find(key);
        if (std::string_view(v.name()) != "string") return fail(key, "is not a string");
        // Taken as it stands, without trimming; the geometry readers skip spaces themselves.
        out = v.child_value();
        return true;
    }

    // Takes the plist elements <true/> and <false/>, or an integer or string with one of the
    // spellings below. Case matters: "YES" is true, "yes" is an error.
    bool boolean(std::string_view key, bool& out) {
        xml_node v = dict_.find(key);
        std::string_view kind = v.name();
        if (kind == "true" || kind == "false") {
            out = kind == "true";
            return true;
        }
        if (kind == "integer" || kind == "string") {
            std::string_view t = trim(v.child_value());
            if (t == "1" || t == "true" || t == "YES") {
                out = true;
                return true;
            }
            if (t == "0" || t == "false" || t == "NO") {
                out = false;
                return true;
            }
        }
        return fail(key, "is not a boolean");
    }

    bool point(std::string_view key, Vec2& out) {
        std::string s;
        if (!text(key, s)) return false;
        // s is a local copy that lives as long as the scanner viewing it.
        GeometryScanner scan(s);
        if (!scan.pair(out.x, out.y) || !scan.atEnd()) return fail(key, quote(s) + " is not a {x,y} point");
        return true;
    }

    bool size(std::string_view key, Size& out) {
        std::string s;
        if (!text(key, s)) return false;
        GeometryScanner scan(s);
        if (!scan.pair(out.width, out.height) || !scan.atEnd()) {
            return fail(key, quote(s) + " is not a {w,h} size");
        }
        // Zero passes; only negative sides are refused. The scanner has no such rule, since points
        // and offsets may be negative.
        if (out.width < 0 || out.height < 0) return fail(key, quote(s) + " has a negative size");
        return true;
    }

    bool rect(std::string_view key, Rect& out) {
        std::string s;
        if (!text(key, s)) return false;
        GeometryScanner scan(s);
        if (!scan.rect(out.origin.x, out.origin.y, out.size.x, out.size.y) || !scan.atEnd()) {
            return fail(key, quote(s) + " is not a {{x,y},{w,h}} rectangle");
        }
        if (out.size.x < 0 || out.size.y < 0) return fail(key, quote(s) + " has a negative size");
        return true;
    }

    bool require(std::string_view key) {
        if (!has(key)) return fail(key, "is missing");
        return true;
    }

    // Returns false so that a caller can report and leave in one statement. A message reads like
    // "frame 'a.png': width is missing".
    bool fail(std::string_view key, const std::string& why) {
        error_ = what_ + ": " + std::string(key) + " " + why;
        return false;
    }

private:
    const Dict& dict_;
    std::string what_;
    std::string& error_;
};

bool readFormat0(Fields& f, SheetData::Frame& frame) {
    float x = 0, y = 0, w = 0, h = 0;
    // Presence is checked first because number would report an absent key as "is not a number".
    for (const char* key : {"x", "y", "width", "height"}) {
        if (!f.require(key)) return false;
    }
    if (!f.number("x", x) || !f.number("y", y) || !f.number("width", w) || !f.number("height", h))
        return false;
    if (w < 0 || h < 0) return f.fail("width/height", "is negative");
    frame.rect = Rect(x, y, w, h);
    if (f.has("offsetX") && !f.number("offsetX", frame.offset.x)) return false;
    if (f.has("offsetY") && !f.number("offsetY", frame.offset.y)) return false;
    // The old readers take original sizes as whole numbers and ignore their sign; 0 (or none)
    // means the frame was not trimmed.
    float ow = 0, oh = 0;
    if (f.has("originalWidth") && !f.number("originalWidth", ow)) return false;
    if (f.has("originalHeight") && !f.number("originalHeight", oh)) return false;
    ow = std::fabs(std::trunc(ow));
    oh = std::fabs(std::trunc(oh));
    // Each side falls back on its own. With w = 30, an originalWidth of -64.7 is cut to -64 and
    // becomes 64, while 0.5 is cut to 0 and gives 30.
    frame.originalSize = Size(ow != 0 ? ow : w, oh != 0 ? oh : h);
    return true;
}

// Formats 1 and 2 differ here only in "rotated", which is not looked at in format 1.
bool readFormat12(Fields& f, int format, SheetData::Frame& frame) {
    if (!f.require("frame") || !f.rect("frame", frame.rect)) return false;
    if (format == 2 && f.has("rotated") && !f.boolean("rotated", frame.rotated)) return false;
    if (f.has("offset") && !f.point("offset", frame.offset)) return false;
    // Without a sourceSize the frame counts as untrimmed, so its original size is its size in the
    // sheet. This must be set before the optional read, which overwrites it.
    frame.originalSize = Size(frame.rect.size.x, frame.rect.size.y);
    if (f.has("sourceSize") && !f.size("sourceSize", frame.originalSize)) return false;
    return true;
}

bool readFormat3(Fields& f, const Dict& dict, const std::string& what, SheetData::Frame& frame,
                 std::vector<std::string>& aliases, std::string& error) {
    Rect textureRect;
    if (!f.require("textureRect") || !f.rect("textureRect", textureRect)) return false;
    // Only the origin of textureRect counts; spriteSize is the trimmed size.
    Size spriteSize(textureRect.size.x, textureRect.size.y);
    if (f.has("spriteSize") && !f.size("spriteSize", spriteSize)) return false;
    // A textureRect of {{2,2},{30,40}} with spriteSize {28,38} gives the rectangle 2, 2, 28, 38;
    // without spriteSize it stays 2, 2, 30, 40.
    frame.rect = Rect(textureRect.origin.x, textureRect.origin.y, spriteSize.width, spriteSize.height);
    if (f.has("textureRotated") && !f.boolean("textureRotated", frame.rotated)) return false;
    if (f.has("spriteOffset") && !f.point("spriteOffset", frame.offset)) return false;
    // The default is the trimmed size, so this has to come after spriteSize is read.
    frame.originalSize = spriteSize;
    if (f.has("spriteSourceSize") && !f.size("spriteSourceSize", frame.originalSize)) return false;

    xml_node list = dict.find("aliases");
    if (!list) return true;
    if (std::string_view(list.name()) != "array") return f.fail("aliases", "is not an array");
    // Aliases are only collected here. parseInto settles them once the frames are in, since a
    // later frame may bear the same name.
    for (xml_node a = list.first_child(); a; a = a.next_sibling()) {
        if (a.type() != pugi::node_element) continue;
        std::string_view alias = a.child_value();
        if (std::string_view(a.name()) != "string" || alias.empty()) {
            error = what + ": aliases hold something other than a name";
            return false;
        }
        aliases.emplace_back(alias);
    }
    return true;
}

bool parseInto(const std::string& text, SheetData& sheet, std::string& error) {
    // Owns the text that each Dict below points into, so it has to outlive them. What goes into
    // the sheet is copied into strings.
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        error = std::string("not XML: ") + parsed.description() + " at byte " + std::to_string(parsed.offset);
        return false;
    }
    xml_node root = doc.document_element();
    // The plist wrapper is optional: a file whose root element is the dictionary itself is read as
    // well.
    if (std::string_view(root.name()) == "plist") root = root.first_child();
    while (root && root.type() != pugi::node_element) root = root.next_sibling();
    if (!root || std::string_view(root.name()) != "dict") {
        error = "no root dictionary";
        return false;
    }
    Dict top;
    if (!top.read(root, "root", error)) return false;

    Dict meta;
    // Without metadata, or without one of its keys, the sheet keeps the defaults it came with.
    if (xml_node m = top.find("metadata")) {
        if (!meta.read(m, "metadata", error)) return false;
        Fields f(meta, "metadata", error);
        if (f.has("format")) {
            float format = 0;
            if (!f.number("format", format)) return false;
            // Once this passes the cast is exact: "2" and "2.0" both give 2, while "2.5" is
            // refused.
            if (format != std::trunc(format) || format < 0 || format > 3) {
                return f.fail("format", "is " + quote(meta.find("format").child_value()) + ", not 0 to 3");
            }
            sheet.format = static_cast<int>(format);
        }
        // realTextureFileName is ignored, as the usual readers do.
        if (f.has("textureFileName") && !f.text("textureFileName", sheet.textureFileName)) return false;
        if (f.has("size") && !f.size("size", sheet.textureSize)) return false;
    }

    xml_node framesNode = top.find("frames");
    if (!framesNode) {
        error = "no frames dictionary";
        return false;
    }
    Dict frames;
    if (!frames.read(framesNode, "frames", error)) return false;

    // Maps a name to its index in sheet.frames. Indices are used rather than pointers because the
    // vector moves its frames as it grows.
    std::unordered_map<std::string, size_t> byName;
    std::vector<std::pair<std::string, size_t>> aliases;  // alias, index of its frame
    for (const auto& [name, node] : frames.entries()) {
        std::string what = "frame " + quote(name);
        if (name.empty()) {
            error = "a frame has an empty name";
            return false;
        }
        Dict dict;
        if (!dict.read(node, what, error)) return false;
        Fields f(dict, what, error);
        SheetData::Frame frame;
        frame.name = name;
        std::vector<std::string> own;
        bool ok = sheet.format == 0   ? readFormat0(f, frame)
                  : sheet.format == 3 ? readFormat3(f, dict, what, frame, own, error)
                                      : readFormat12(f, sheet.format, frame);
        if (!ok) return false;
        // The size before push_back is the index this frame gets; its aliases record the same one.
        // Names cannot clash here, as Dict has already merged repeated keys.
        byName.emplace(frame.name, sheet.frames.size());
        for (auto& a : own) aliases.emplace_back(std::move(a), sheet.frames.size());
        sheet.frames.push_back(std::move(frame));
    }
    // A real frame of the sheet wins over an alias of the same name; between aliases the later one.
    size_t real = sheet.frames.size();
    for (auto& [alias, target] : aliases) {
        // Copied before anything is appended, as growing the vector would leave a reference to the
        // target dangling.
        SheetData::Frame copy = sheet.frames[target];
        copy.name = alias;
        auto [it, inserted] = byName.try_emplace(alias, sheet.frames.size());
        if (inserted) {
            sheet.frames.push_back(std::move(copy));
        } else if (it->second >= real) {
            sheet.frames[it->second] = std::move(copy);
        }
    }
    return true;
}

// Keeps the final slash, so a file name can be appended directly: "/res/ui/a.plist" gives
// "/res/ui/". A path without a slash gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Only a dot in the last part counts: "ui/sheet.v2.plist" becomes "ui/sheet.v2.png", and
// "ui.old/sheet" becomes "ui.old/sheet.png".
std::string withPngExtension(const std::string& path) {
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

}  // namespace

// Parses into a local sheet, so on failure out is reset to an empty one rather than left half
// filled.
bool parseSpriteSheet(const std::string& plistText, SheetData& out, std::string& error) {
    SheetData sheet;
    error.clear();
    if (!parseInto(plistText, sheet, error)) {
        out = SheetData();
        return false;
    }
    out = std::move(sheet);
    return true;
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return &instance;
}

namespace {
// The plist's resolved path and its parsed sheet; false (logged) when either fails.
bool readSheet(const std::string& plist, std::string& fullPath, SheetData& sheet) {
    FileUtils* files = FileUtils::getInstance();
    fullPath = files->fullPathForFilename(plist);
    if (fullPath.empty()) {
        log("sheet", "%s: not found", plist.c_str());
        return false;
    }
    std::string error;
    // Looks the name up a second time, which the path cache normally answers. A file that cannot
    // be opened comes back as empty text and fails in the parser.
    if (!parseSpriteSheet(files->getStringFromFile(plist), sheet, error)) {
        log("sheet", "%s: %s; nothing loaded", plist.c_str(), error.c_str());
        return false;
    }
    return true;
}
}  // namespace

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (isPlistLoaded(plist)) return true;
    std::string fullPath;
    SheetData sheet;
    if (!readSheet(plist, fullPath, sheet)) return false;
    std::string texturePath;
    // The texture belongs beside the plist. For "/res/ui/a.plist", no name gives "/res/ui/a.png",
    // "b.png" gives "/res/ui/b.png", and an absolute name is used unchanged.
    if (sheet.textureFileName.empty()) {
        texturePath = withPngExtension(fullPath);
    } else if (sheet.textureFileName.front() == '/') {
        texturePath = sheet.textureFileName;
    } else {
        texturePath = directoryOf(fullPath) + sheet.textureFileName;
    }
    // Asked for only after the sheet has parsed, so a malformed plist does not cause a texture to
    // be loaded.
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) {
        log("sheet", "%s: texture %s did not load; nothing loaded", plist.c_str(), texturePath.c_str());
        return false;
    }
    return addParsed(plist, sheet, texture);
}

// Pairs the sheet with the caller's texture and ignores the texture name inside the plist. A plist
// already loaded returns true before the texture is looked at, so its frames keep the one they
// have.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (isPlistLoaded(plist)) return true;
    if (!texture) {
        log("sheet", "%s: no texture given; nothing loaded", plist.c_str());
        return false;
    }
    std::string fullPath;
    SheetData sheet;
    if (!readSheet(plist, fullPath, sheet)) return false;
    return addParsed(plist, sheet, texture);
}

bool SpriteFrameCache::addParsed(const std::string& plist, const SheetData& sheet, Texture2D* texture) {
    for (const SheetData::Frame& f : sheet.frames) {
        // Retain before releasing: the replaced frame may hold the same texture.
        texture->retain();
        // A name already in the table is taken over by the newer sheet, and the reference the old
        // entry held is given back. Ten frames of one sheet thus hold ten references to its
        // texture.
        auto [it, inserted] = frames_.try_emplace(f.name);
        if (!inserted && it->second.texture) it->second.texture->release();
        it->second = SpriteFrame{f.name, texture, f.rect, f.rotated, f.offset, f.originalSize};
    }
    // Recorded even when the sheet has no frames, so a repeated request is answered without
    // reading the file again.
    loaded_.push_back(plist);
    ++generation_;
    return true;
}

// Points at the table's own entry. A later sheet with the same frame name changes what it points
// to, and removeSpriteFrames makes it dangle.
const SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : &it->second;
}

// Compares the name as it was passed in, not the resolved path: one sheet asked for by a relative
// and by an absolute name counts as two.
bool SpriteFrameCache::isPlistLoaded(const std::string& plist) const {
    for (const auto& p : loaded_) {
        if (p == plist) return true;
    }
    return false;
}

// Gives back one reference per entry, matching the retain in addParsed. Emptying loaded_ as well
// is what lets the same plists be read again; otherwise adding them would report success with no
// frames.
void SpriteFrameCache::removeSpriteFrames() {
    for (auto& [name, frame] : frames_) {
        if (frame.texture) frame.texture->release();
    }
    frames_.clear();
    loaded_.clear();
    ++generation_;
}

}  // namespace engine
