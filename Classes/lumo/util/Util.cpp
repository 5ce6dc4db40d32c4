/*
 * Collects static helpers for screen sizes, stored settings and calls to the host. The resolution
 * class from getCurrentResolution decides both the design size and the resource folder, so the two
 * agree as long as the frame stays the same. setDesignResolutionSize should come before
 * setResourcePaths, because it creates the view whose frame is measured. The settings helpers
 * share SettingsStore, and the host wrappers at the end pass straight on to UtilImpl.
 */
#include "lumo/util/Util.h"

#include <cstring>

#include "engine/assets/FileUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "localize/Localize.h"
#include "lumo/util/UtilImpl.h"

namespace lumo {

namespace {
// Settings are found again by these keys; a renamed key would lose what players have already
// stored.
constexpr const char* kLocalizeTypeKey = "LocalizeType";
constexpr const char* kHighScoreKey = "highscore";

// The view's size in screen pixels; without a view, the design area.
engine::Size frameSize() {
    engine::Director* d = engine::Director::getInstance();
    return d->getOpenGLView() ? d->getOpenGLView()->getFrameSize() : d->getVisibleSize();
}

engine::Size visibleSize() {
    return engine::Director::getInstance()->getVisibleSize();
}
}  // namespace

int Util::getCurrentResolution() {
    engine::Size f = frameSize();
    engine::log(LUMO_LOG_TAG, "Original visible size w=%f h=%f", f.width, f.height);
    // Both limits must be met. 540 × 960 is class 0, while a landscape frame of 1280 × 720 is
    // class 1, because its height is below 960.
    if (f.height >= 960 && f.width >= 540) {
        engine::log(LUMO_LOG_TAG, "Screen resolution is hdpi / Android");
        return 0;
    }
    engine::log(LUMO_LOG_TAG, "Screen resolution is sdpi / Android");
    return 1;
}

void Util::setDesignResolutionSize() {
    engine::Director* d = engine::Director::getInstance();
    // The view has to exist before the class is asked for; without one, getCurrentResolution would
    // judge the design area instead of the screen.
    if (!d->getOpenGLView()) d->setOpenGLView(engine::GLView::create("My Game"));
    if (getCurrentResolution() == 0) {
        d->getOpenGLView()->setDesignResolutionSize(640, 960, engine::ResolutionPolicy::SHOW_ALL);
    } else {
        d->getOpenGLView()->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::SHOW_ALL);
    }
}

void Util::setResourcePaths() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({"drawable", "custom-fonts", "sound", "txt"});
    // Uses the same class as the design size, so the pictures loaded belong to the layout they are
    // placed in.
    files->setSearchResolutionsOrder({getCurrentResolution() == 0 ? "hdpi" : "sdpi"});
}

int Util::getiOSTerminal() {
    (void)frameSize();
    engine::log(LUMO_LOG_TAG, "Not iOS Terminal");
    return 0;
}

// Gives one of the two equal bands, in screen pixels rather than design units. The smaller ratio
// is the scale at which the whole view fits, and half of what is left over on the other axis is
// the band. A 1080 × 1920 frame with a 640 × 960 view has ratios 1.6875 and 2, so the height is
// (1920 - 960 × 1.6875) / 2 = 150 and the width stays 0.
engine::Size Util::getBlankSize() {
    engine::Size f = frameSize();
    engine::Size v = visibleSize();
    float rw = f.width / v.width;
    float rh = f.height / v.height;
    engine::Size ret(0, 0);
    if (rw < rh) {
        ret.height = (f.height - v.height * rw) / 2;
    } else if (rw > rh) {
        ret.width = (f.width - v.width * rh) / 2;
    }
    engine::log(LUMO_LOG_TAG, "Util::getBlankSize w=%f h=%f", ret.width, ret.height);
    return ret;
}

// How many times base fits into the visible width: 640 with a base of 320 gives 2. The base must
// not be 0.
float Util::getSizeRateWidth(float base) {
    float ret = visibleSize().width / base;
    engine::log(LUMO_LOG_TAG, "getSizeRateWidth ret=%f base=%f", ret, base);
    return ret;
}

float Util::getSizeRateHeight(float base) {
    float ret = visibleSize().height / base;
    engine::log(LUMO_LOG_TAG, "getSizeRateHeight ret=%f base=%f", ret, base);
    return ret;
}

float Util::getAdBannerHeight() {
    // Turns screen pixels into design units. The banner covers the band first, and only the rest
    // reaches into the view: with a 1080 × 1920 frame, a 640 × 960 view and a 200 pixel banner,
    // (200 - 150) × 640 / 1080 is about 29.6. A 100 pixel banner stays inside the band and gives
    // 0.
    float scale = visibleSize().width / frameSize().width;
    float h = static_cast<float>(UtilImpl::getAdBannerHeight());
    float ret = (h - getBlankSize().height) * scale;
    // Logs the value before it is cut off at 0, so a negative number here is normal.
    engine::log(LUMO_LOG_TAG, "Util::getAdBannerHeight=%f", ret);
    return ret < 0 ? 0.0f : ret;
}

// The host's number as it comes, without the band and the scale that getAdBannerHeight applies.
float Util::getAdIconHeight() {
    return static_cast<float>(UtilImpl::getAdIconHeight());
}

// Overwrites the stored score without comparing, so the caller decides whether it is a new record.
void Util::saveHighScore(int score) {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setIntegerForKey(kHighScoreKey, score);
    store->flush();
}

int Util::loadHighScore() {
    return engine::SettingsStore::getInstance()->getIntegerForKey(kHighScoreKey, 0);
}

// The match is exact, including case. SnsUtil::servicesFor reads the stored numbers 1 and 3, so a
// change here has to be made there too, and values saved earlier would still carry the old
// meaning.
void Util::saveLocalize() {
    const char* s = LocalizedCString("LOCALIZE");
    int type = 0;
    if (std::strcmp(s, "CN") == 0) {
        type = 1;
    } else if (std::strcmp(s, "TW") == 0) {
        type = 2;
    } else if (std::strcmp(s, "KR") == 0) {
        type = 3;
    } else if (std::strcmp(s, "US") == 0) {
        type = 4;
    }
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setIntegerForKey(kLocalizeTypeKey, type);
    store->flush();
}

// Gives what saveLocalize stored last, not the language of the strings in use now.
int Util::getLoacalize() {
    return engine::SettingsStore::getInstance()->getIntegerForKey(kLocalizeTypeKey, 0);
}

const char* Util::getPlatformCString(const char* /*iosKey*/, const char* androidKey) {
    return LocalizedCString(androidKey);
}

// The wrappers take copies: the caller's strings may change while the host runs.
bool Util::isEnableUseNetwork() {
    return UtilImpl::isEnableUseNetwork();
}
bool Util::isInstalled(std::string appId) {
    return UtilImpl::isInstalled(appId);
}
void Util::execByUrl(std::string url) {
    UtilImpl::execByUrl(url);
}
void Util::execTweet(std::string m, std::string u) {
    UtilImpl::execTweet(m, u);
}
void Util::execFacebook(std::string m, std::string u) {
    UtilImpl::execFacebook(m, u);
}
void Util::execLine(std::string m, std::string u) {
    UtilImpl::execLine(m, u);
}
void Util::execKakaotalk(std::string m, std::string u) {
    UtilImpl::execKakaotalk(m, u);
}
void Util::execWeibo(std::string m, std::string u) {
    UtilImpl::execWeibo(m, u);
}
void Util::execWechat(std::string m, std::string u) {
    UtilImpl::execWechat(m, u);
}
void Util::execTweetWithImage(std::string m, std::string u, std::string i) {
    UtilImpl::execTweetWithImage(m, u, i);
}
void Util::execFacebookWithImage(std::string m, std::string u, std::string i) {
    UtilImpl::execFacebookWithImage(m, u, i);
}
void Util::execLineWithImage(std::string m, std::string u, std::string i) {
    UtilImpl::execLineWithImage(m, u, i);
}
void Util::execKakaotalkWithImage(std::string m, std::string u, std::string i) {
    UtilImpl::execKakaotalkWithImage(m, u, i);
}
void Util::execWeiboWithImage(std::string m, std::string u, std::string i) {
    UtilImpl::execWeiboWithImage(m, u, i);
}
void Util::execWechatWithImage(std::string m, std::string u, std::string i) {
    UtilImpl::execWechatWithImage(m, u, i);
}
// Here the reference is needed, since the answer is written into the caller's own string.
void Util::getAppName(std::string& out) {
    UtilImpl::getAppName(out);
}
void Util::removeFile(std::string path) {
    UtilImpl::removeFile(path);
}

}  // namespace lumo
