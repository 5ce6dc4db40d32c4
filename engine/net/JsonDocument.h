#pragma once

#include <memory>
#include <string>

namespace engine {

// A parsed JSON text, read by member: strings and integers of the top-level object.
class JsonDocument {
public:
    JsonDocument();
    ~JsonDocument();
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    // False, with the parser's reason in error, when the text is not JSON.
    bool parse(const std::string& text, std::string* error = nullptr);
    bool isObject() const;
    bool hasMember(const std::string& key) const;
    // The member's string; def when absent, not a string, or the document is not an object.
    std::string getString(const std::string& key, const std::string& def = "") const;
    // The member's integer (clamped to int); def when absent or not an integer.
    int getInt(const std::string& key, int def = 0) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
