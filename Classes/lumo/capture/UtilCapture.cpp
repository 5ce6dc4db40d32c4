/*
 * Saves the next drawn frame to an image file and reports the outcome. captureScreen only queues a
 * command; when the renderer runs it, onCaptureScreen reads the pixels, turns them upright, saves
 * them and calls back. Any step that fails leaves the do-while block early, with succeed still
 * false.
 */
#include <algorithm>
#include <cfloat>
#include <new>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/core/CustomCommand.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "lumo/util/Util.h"

namespace lumo {
namespace {

constexpr const char* kTag = "lumo";

void onCaptureScreen(const std::function<void(bool, const std::string&)>& afterCaptured,
                     const std::string& fileName) {
    engine::Director* director = engine::Director::getInstance();
    engine::Size frame =
        director->getOpenGLView() ? director->getOpenGLView()->getFrameSize() : engine::Size();
    int width = static_cast<int>(frame.width);
    int height = static_cast<int>(frame.height);
    std::string outputFile;
    bool succeed = false;

    // Four bytes a pixel, counted in size_t so that the product does not overflow an int. A side
    // of zero or less gives 0 bytes, which leaves buffer null and ends as a failure. 1080 × 1920
    // gives 4320 × 1920 = 8,294,400 bytes.
    size_t rowBytes = static_cast<size_t>(width > 0 ? width : 0) * 4;
    size_t bytes = rowBytes * static_cast<size_t>(height > 0 ? height : 0);
    uint8_t* buffer = bytes ? new (std::nothrow) uint8_t[bytes] : nullptr;
    uint8_t* flipped = nullptr;
    engine::Image image;
    do {
        if (!buffer) break;
        // The frame buffer reads bottom row first.
        if (!director->readPixels(0, 0, width, height, buffer)) {
            engine::log(kTag, "Util::captureScreen cannot read the frame");
            break;
        }
        flipped = new (std::nothrow) uint8_t[bytes];
        if (!flipped) break;
        // Row 0 of the picture comes from the last row read: with height 3, rows 0, 1, 2 are
        // filled from 2, 1, 0.
        for (int row = 0; row < height; ++row)
            std::copy_n(buffer + static_cast<size_t>(height - 1 - row) * rowBytes, rowBytes,
                        flipped + static_cast<size_t>(row) * rowBytes);
        if (!image.initWithRawData(flipped, bytes, width, height, 8, false)) break;

        if (!fileName.empty() && fileName[0] == '/') {
            outputFile = fileName;
        } else {
            // A slash inside a relative name is only logged. The save goes on and fails by itself
            // if the folder is absent.
            if (fileName.find('/') != std::string::npos) {
                engine::log(kTag, "Assert failed: %s", "The existence of a relative path is not guaranteed!");
                engine::log("assert", "%s:%d: fileName.find(\"/\") == std::string::npos", __FILE__, __LINE__);
            }
            outputFile = engine::FileUtils::getInstance()->getWritablePath() + fileName;
        }
        succeed = image.saveToFile(outputFile, true);
    } while (false);
    // Each break lands here too; delete[] of null does nothing, so the early exits need no cleanup
    // of their own.
    delete[] buffer;
    delete[] flipped;

    if (afterCaptured) afterCaptured(succeed, outputFile);
}

}  // namespace

void Util::captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured,
                         const std::string& fileName) {
    // One command for every capture, kept for the life of the process: a request made before the
    // frame is drawn replaces the one still pending.
    static engine::CustomCommand* captureScreenCommand = new engine::CustomCommand();
    captureScreenCommand->init(FLT_MAX);
    // Both are captured by value, since the caller's callback and string may be gone by the time
    // the frame is drawn.
    captureScreenCommand->func = [afterCaptured, fileName] { onCaptureScreen(afterCaptured, fileName); };
    engine::Director::getInstance()->addCommand(captureScreenCommand);
}

}  // namespace lumo
