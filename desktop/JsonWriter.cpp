/*
 * Builds JSON text by appending to one string, with needComma_ deciding where commas go. Values
 * and opening brackets first call separate(), which writes a comma if an item precedes them at the
 * same level; opening brackets and keys then clear the flag, and closing brackets set it. The
 * caller must balance begin and end calls and give each key exactly one value.
 */
#include "desktop/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace pelko {

void JsonWriter::separate() {
    if (needComma_) out_ += ',';
    needComma_ = true;
}

void JsonWriter::beginObject() {
    separate();
    out_ += '{';
    needComma_ = false;
}

void JsonWriter::endObject() {
    out_ += '}';
    needComma_ = true;
}

void JsonWriter::beginArray() {
    separate();
    out_ += '[';
    needComma_ = false;
}

void JsonWriter::endArray() {
    out_ += ']';
    needComma_ = true;
}

void JsonWriter::key(const std::string& k) {
    // The key goes through value() for its comma and escaping; clearing the flag afterwards keeps
    // a comma from landing between the colon and the key's value.
    value(k);
    out_ += ':';
    needComma_ = false;
}

void JsonWriter::value(const std::string& s) {
    separate();
    out_ += '"';
    // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and do not pass the c < 0x20
    // test.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out_ += buf;
                } else {
                    out_ += static_cast<char>(c);
                }
        }
    }
    out_ += '"';
}

void JsonWriter::value(bool b) {
    separate();
    out_ += b ? "true" : "false";
}

void JsonWriter::value(long long v) {
    separate();
    out_ += std::to_string(v);
}

template <typename F>
static void writeFloat(std::string& out, F f) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, f);
    // to_chars writes no terminating NUL, so the string's end comes from p.
    std::string s(buf, p);
    // Keep floats recognisable as such ("320.0", not "320").
    if (s.find_first_of(".eE") == std::string::npos) s += ".0";
    out += s;
}

void JsonWriter::value(float f) {
    separate();
    if (!std::isfinite(f)) {
        // The flag stays set for the writer's life, while null keeps the text parseable.
        failed_ = true;
        out_ += "null";
        return;
    }
    writeFloat(out_, f);
}

void JsonWriter::value(double d) {
    separate();
    if (!std::isfinite(d)) {
        failed_ = true;
        out_ += "null";
        return;
    }
    writeFloat(out_, d);
}

void JsonWriter::null() {
    separate();
    out_ += "null";
}

}  // namespace pelko
