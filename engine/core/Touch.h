#pragma once

#include "engine/core/Types.h"

namespace engine {

// One finger's touch, in design points (origin bottom left).
class Touch {
public:
    Touch(int id, const Vec2& p) : id_(id), start_(p), previous_(p), location_(p) {}
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getPreviousLocation() const { return previous_; }
    void moveTo(const Vec2& p) {
        previous_ = location_;
        location_ = p;
    }

private:
    int id_;
    Vec2 start_, previous_, location_;
};

class Event {};

// KEY_F12: the desktop's screenshot key.
enum class KeyCode { KEY_NONE, KEY_BACK, KEY_ESCAPE, KEY_OTHER, KEY_F12 };

}  // namespace engine
