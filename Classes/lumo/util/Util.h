#pragma once

#include <functional>
#include <string>

#include "engine/core/Types.h"

namespace engine {
class ControlButton;
}

namespace lumo {

// The framework's toolbox: screen and resolution rules, the high score, the stored language and
// thin wrappers over the host's UtilImpl class. Main thread only.
class Util {
public:
    // 0 for the high-density class ("hdpi"), 1 for the standard class ("sdpi").
    static int getCurrentResolution();
    // 640 × 960 for class 0, 320 × 480 for class 1, show-all.
    static void setDesignResolutionSize();
    // Search paths "drawable", "custom-fonts", "sound", "txt"; resolution folder by class.
    static void setResourcePaths();
    static int getiOSTerminal();
    // The letterbox band of the show-all view: (0, 0) when the frame has the design's ratio.
    static engine::Size getBlankSize();
    static float getSizeRateWidth(float base);
    static float getSizeRateHeight(float base);
    // The host's banner height in design units, without the band; never negative.
    static float getAdBannerHeight();
    static float getAdIconHeight();

    static void saveHighScore(int score);
    static int loadHighScore();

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
    static engine::ControlButton* createButtonWithString(const char* text, int fontSize, int width,
                                                         int height);
    // Null when the picture cannot be loaded.
    static engine::ControlButton* createButton(const char* imageFile);
    // The localized text of androidKey; iosKey has no use on this platform.
    static const char* getPlatformCString(const char* iosKey, const char* androidKey);

    // The host wrappers. A host without the method gives false, 0 or "".
    static bool isEnableUseNetwork();
    static bool isInstalled(std::string appId);
    static void execByUrl(std::string url);
    static void execTweet(std::string message, std::string url);
    static void execFacebook(std::string message, std::string url);
    static void execLine(std::string message, std::string url);
    static void execKakaotalk(std::string message, std::string url);
    static void execWeibo(std::string message, std::string url);
    static void execWechat(std::string message, std::string url);
    static void execTweetWithImage(std::string message, std::string url, std::string imagePath);
    static void execFacebookWithImage(std::string message, std::string url, std::string imagePath);
    static void execLineWithImage(std::string message, std::string url, std::string imagePath);
    static void execKakaotalkWithImage(std::string message, std::string url, std::string imagePath);
    static void execWeiboWithImage(std::string message, std::string url, std::string imagePath);
    static void execWechatWithImage(std::string message, std::string url, std::string imagePath);
    static void getAppName(std::string& out);
    static void removeFile(std::string path);
};

}  // namespace lumo
