#pragma once

#include <functional>
#include <string>

namespace engine {
class ControlButton;
}

namespace lumo {

class Util {
public:
    // "LocalizeType" from the strings' "LOCALIZE": 1 "CN", 2 "TW", 3 "KR", 4 "US", else 0.
    static void saveLocalize();
    // The stored "LocalizeType", 0 when never stored.
    static int getLoacalize();

    // Screen capture (UtilCapture.cpp): the frame being drawn next is saved to fileName (under the
    // writable folder unless absolute); afterCaptured runs on the main thread once it is done,
    // also on failure (false and an empty or unsaved path).
    static void captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured,
                              const std::string& fileName);

    // Button factory (UtilButton.cpp). text may be null: a button without a label.
    static engine::ControlButton* createButtonWithString(const char* text, int fontSize, int width, int height);
    // Null when the picture cannot be loaded.
    static engine::ControlButton* createButton(const char* imageFile);
};

}  // namespace lumo
