#pragma once

#include <string>

namespace lumo {

// The native half of the host wrappers: logs, calls the host's UtilImpl class and returns its
// answer. Each logs its entry and exit lines also when the host lacks the method.
class UtilImpl {
public:
    static bool isEnableUseNetwork();
    static bool isInstalled(const std::string& appId);
    static void execByUrl(const std::string& url);
    static void execTweet(const std::string& message, const std::string& url);
    static void execFacebook(const std::string& message, const std::string& url);
    static void execLine(const std::string& message, const std::string& url);
    static void execKakaotalk(const std::string& message, const std::string& url);
    static void execWeibo(const std::string& message, const std::string& url);
    static void execWechat(const std::string& message, const std::string& url);
    static void execTweetWithImage(const std::string& message, const std::string& url,
                                   const std::string& imagePath);
    static void execFacebookWithImage(const std::string& message, const std::string& url,
                                      const std::string& imagePath);
    static void execLineWithImage(const std::string& message, const std::string& url,
                                  const std::string& imagePath);
    static void execKakaotalkWithImage(const std::string& message, const std::string& url,
                                       const std::string& imagePath);
    static void execWeiboWithImage(const std::string& message, const std::string& url,
                                   const std::string& imagePath);
    static void execWechatWithImage(const std::string& message, const std::string& url,
                                    const std::string& imagePath);
    // Screen pixels.
    static int getAdBannerHeight();
    static int getAdIconHeight();
    static void getAppName(std::string& out);
    static void removeFile(const std::string& path);
};

// Log tag of the framework layer.
inline constexpr const char* LUMO_LOG_TAG = "lumo";
// Host classes of the framework.
inline constexpr const char* LUMO_UTIL_IMPL_CLASS = "jp/co/vandu/pelko/UtilImpl";

}  // namespace lumo
