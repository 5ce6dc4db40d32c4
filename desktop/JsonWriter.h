#pragma once

#include <string>

namespace pelko {

// A small streaming JSON writer for the state dump. Floats are written in their shortest
// round-trip form; a NaN or an infinity marks the writer as failed instead of being written.
class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(const std::string& k);
    void value(const std::string& s);
    void value(const char* s) { value(std::string(s)); }
    void value(bool b);
    void value(long long v);
    void value(int v) { value(static_cast<long long>(v)); }
    void value(float f);
    void value(double d);
    void null();

    bool failed() const { return failed_; }
    const std::string& str() const { return out_; }

private:
    void separate();
    std::string out_;
    bool needComma_ = false;
    bool failed_ = false;
};

}  // namespace pelko
