/*
 * Keeps an nlohmann::json value behind a pointer, so the header needs no JSON library. parse
 * replaces that value, and the getters read one top-level member from it, returning def instead of
 * throwing.
 */
#include "engine/net/JsonDocument.h"

#include <climits>
#include <nlohmann/json.hpp>

namespace engine {

struct JsonDocument::Impl {
    nlohmann::json value;
};

JsonDocument::JsonDocument() : impl_(std::make_unique<Impl>()) {}
JsonDocument::~JsonDocument() = default;

bool JsonDocument::parse(const std::string& text, std::string* error) {
    try {
        impl_->value = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::exception& e) {
        // A failed parse drops the earlier document too, so later getters return their defaults.
        impl_->value = nullptr;
        if (error) *error = e.what();
        return false;
    }
}

bool JsonDocument::isObject() const {
    return impl_->value.is_object();
}

bool JsonDocument::hasMember(const std::string& key) const {
    return impl_->value.is_object() && impl_->value.contains(key);
}

std::string JsonDocument::getString(const std::string& key, const std::string& def) const {
    if (!hasMember(key)) return def;
    // impl_ passes on no constness, so this operator[] would insert a missing key; hasMember rules
    // that out.
    const nlohmann::json& v = impl_->value[key];
    return v.is_string() ? v.get<std::string>() : def;
}

int JsonDocument::getInt(const std::string& key, int def) const {
    if (!hasMember(key)) return def;
    const nlohmann::json& v = impl_->value[key];
    // is_number_integer is true for unsigned values too, so they go first: 2^63 read as int64_t
    // would turn negative and give INT_MIN.
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        return u > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(u);
    }
    if (v.is_number_integer()) {
        int64_t i = v.get<int64_t>();
        return i > INT_MAX ? INT_MAX : i < INT_MIN ? INT_MIN : static_cast<int>(i);
    }
    return def;
}

}  // namespace engine
