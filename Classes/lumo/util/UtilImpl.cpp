/*
 * Calls the static methods of the host's utility class and turns their answers into C++ values.
 * Each public method logs, then reaches callHost directly or through share, shareWithImage or
 * height. callHost looks the method up by name and signature before it calls, and valueOr unpacks
 * the result. A host that lacks a method therefore costs the feature, not the program: queries
 * give their default and actions do nothing.
 */
#include "lumo/util/UtilImpl.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"

namespace lumo {
namespace {

// JNI signatures: the strings in the brackets are the parameters and V means no result. The number
// of strings must match the argument list, two in share and three in shareWithImage.
constexpr const char* kShare2 = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kShare3 = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// A failed lookup skips the call: the signature's default comes back.
engine::HostValue callHost(const char* method, const char* sig, std::vector<engine::HostValue> args = {}) {
    engine::HostBridge* host = engine::HostBridge::get();
    // The default follows the return type in the signature, so callers can unpack it just like a
    // real answer.
    if (!host->lookupStatic(LUMO_UTIL_IMPL_CLASS, method, sig)) return engine::HostBridge::defaultFor(sig);
    return host->callStatic(LUMO_UTIL_IMPL_CLASS, method, sig, args);
}

// Reads the value only if it holds exactly a T; nothing is converted, so an int is not accepted
// where a bool is wanted and the fallback is returned.
template <typename T>
T valueOr(const engine::HostValue& v, T fallback) {
    const T* p = std::get_if<T>(&v);
    return p ? *p : fallback;
}

// The name is both the log label and the host's method name, so it must be spelled just as the
// host spells it. Nothing comes back: the caller cannot learn whether the message was shared.
void share(const char* name, const std::string& message, const std::string& url) {
    engine::log(LUMO_LOG_TAG, "UtilImpl::%s in message=%s url=%s", name, message.c_str(), url.c_str());
    callHost(name, kShare2, {message, url});
    engine::log(LUMO_LOG_TAG, "UtilImpl::%s out", name);
}

// Only the picture's path crosses to the host, so the file has to exist until the host has read
// it. A path from Util::captureScreen is ready once its callback reports true.
void shareWithImage(const char* name, const std::string& message, const std::string& url,
                    const std::string& imagePath) {
    engine::log(LUMO_LOG_TAG, "UtilImpl::%s in message=%s url=%s imagepath=%s", name, message.c_str(),
                url.c_str(), imagePath.c_str());
    callHost(name, kShare3, {message, url, imagePath});
    engine::log(LUMO_LOG_TAG, "UtilImpl::%s out", name);
}

// Serves both ad heights, which take no arguments and return an int; without the method the height
// is 0, as if no ad took up room.
int height(const char* name) {
    engine::log(LUMO_LOG_TAG, "UtilImpl::%s in", name);
    int ret = valueOr<int>(callHost(name, "()I"), 0);
    engine::log(LUMO_LOG_TAG, "UtilImpl::%s out ret=%d", name, ret);
    return ret;
}

}  // namespace

bool UtilImpl::isEnableUseNetwork() {
    engine::log(LUMO_LOG_TAG, "UtilImpl::isEnableUseNetwork in");
    // Z is JNI's letter for a boolean. The fallback false reads as no network, which makes
    // NotificationController::fetchNotification fail at once without sending.
    bool ret = valueOr<bool>(callHost("isEnableUseNetwork", "()Z"), false);
    engine::log(LUMO_LOG_TAG, "UtilImpl::isEnableUseNetwork out ret=%d", ret ? 1 : 0);
    return ret;
}

bool UtilImpl::isInstalled(const std::string& appId) {
    engine::log(LUMO_LOG_TAG, "UtilImpl::isInstalled in appid=%s", appId.c_str());
    // False can mean that the app is absent or that the host could not be asked; the two look the
    // same to the caller.
    bool ret = valueOr<bool>(callHost("isInstalled", "(Ljava/lang/String;)Z", {appId}), false);
    engine::log(LUMO_LOG_TAG, "UtilImpl::isInstalled out ret=%d", ret ? 1 : 0);
    return ret;
}

void UtilImpl::execByUrl(const std::string& url) {
    engine::log(LUMO_LOG_TAG, "UtilImpl::execByUrl in url=%s", url.c_str());
    // The host spells it with a capital URL.
    callHost("execByURL", "(Ljava/lang/String;)V", {url});
    engine::log(LUMO_LOG_TAG, "UtilImpl::execByUrl out");
}

// The six plain shares differ only in the host method they name; a new service needs a method of
// the same two-string shape on the host.
void UtilImpl::execTweet(const std::string& m, const std::string& u) {
    share("execTweet", m, u);
}
void UtilImpl::execFacebook(const std::string& m, const std::string& u) {
    share("execFacebook", m, u);
}
void UtilImpl::execLine(const std::string& m, const std::string& u) {
    share("execLine", m, u);
}
void UtilImpl::execKakaotalk(const std::string& m, const std::string& u) {
    share("execKakaotalk", m, u);
}
void UtilImpl::execWeibo(const std::string& m, const std::string& u) {
    share("execWeibo", m, u);
}
void UtilImpl::execWechat(const std::string& m, const std::string& u) {
    share("execWechat", m, u);
}

// The variants with a picture have host methods of their own, so a host may offer the plain share
// and lack this one.
void UtilImpl::execTweetWithImage(const std::string& m, const std::string& u, const std::string& i) {
    shareWithImage("execTweetWithImage", m, u, i);
}
void UtilImpl::execFacebookWithImage(const std::string& m, const std::string& u, const std::string& i) {
    shareWithImage("execFacebookWithImage", m, u, i);
}
void UtilImpl::execLineWithImage(const std::string& m, const std::string& u, const std::string& i) {
    shareWithImage("execLineWithImage", m, u, i);
}
void UtilImpl::execKakaotalkWithImage(const std::string& m, const std::string& u, const std::string& i) {
    shareWithImage("execKakaotalkWithImage", m, u, i);
}
void UtilImpl::execWeiboWithImage(const std::string& m, const std::string& u, const std::string& i) {
    shareWithImage("execWeiboWithImage", m, u, i);
}
void UtilImpl::execWechatWithImage(const std::string& m, const std::string& u, const std::string& i) {
    shareWithImage("execWechatWithImage", m, u, i);
}

int UtilImpl::getAdBannerHeight() {
    return height("getAdBannerHeight");
}
int UtilImpl::getAdIconHeight() {
    return height("getAdIconHeight");
}

void UtilImpl::getAppName(std::string& out) {
    engine::log(LUMO_LOG_TAG, "UtilImpl::getAppName in");
    // out is overwritten in any case: without an answer it becomes empty and does not keep its old
    // text.
    out = valueOr<std::string>(callHost("getAppName", "()Ljava/lang/String;"), std::string());
    engine::log(LUMO_LOG_TAG, "UtilImpl::getAppName out");
}

void UtilImpl::removeFile(const std::string& path) {
    engine::log(LUMO_LOG_TAG, "UtilImpl::removeFile in filename=%s", path.c_str());
    // The host does the deleting and reports nothing back, so a caller that must be sure has to
    // check the file itself.
    callHost("removeFile", "(Ljava/lang/String;)V", {path});
    engine::log(LUMO_LOG_TAG, "UtilImpl::removeFile out");
}

}  // namespace lumo
