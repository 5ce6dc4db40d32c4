#pragma once

#include <string>

#include "engine/core/Ref.h"

namespace engine {

class Texture2D : public Ref {
public:
    Texture2D(const std::string& path, int width, int height, void* handle)
        : path_(path), width_(width), height_(height), handle_(handle) {}
    ~Texture2D() override;
    const std::string& getPath() const { return path_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    void* getHandle() const { return handle_; }

private:
    std::string path_;
    int width_;
    int height_;
    void* handle_;
};

}  // namespace engine
