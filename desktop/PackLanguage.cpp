/*
 * Turns a desktop locale into one of five pack codes and a pack code into the folder that holds
 * the pack. The functions share no state, and the environment comes in as a callback, so a caller
 * can supply its own variables.
 */
#include "desktop/PackLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace pelko {

bool isPackLanguage(const std::string& code) {
    static const std::array<const char*, 5> codes = {"jp", "cn", "tw", "kr", "us"};
    return std::any_of(codes.begin(), codes.end(), [&](const char* c) { return code == c; });
}

std::string localeLanguage(const std::function<const char*(const char*)>& getenv) {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = getenv(name);
        if (v && *v) {
            locale = v;
            break;
        }
    }
    // "zh_TW.UTF-8@variant" → "zh" and "TW".
    const std::string base = locale.substr(0, locale.find_first_of(".@"));
    const std::string lang = base.substr(0, base.find_first_of("_-"));
    // One past lang skips the separator: "zh_TW" gives "TW", while a bare "zh" gives an empty
    // region and so "cn".
    std::string region = base.size() > lang.size() ? base.substr(lang.size() + 1) : "";
    std::transform(region.begin(), region.end(), region.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    if (lang == "ja") return "jp";
    if (lang == "ko") return "kr";
    if (lang == "zh") return region == "TW" || region == "HK" || region == "MO" ? "tw" : "cn";
    return "us";
}

std::string packFolder(const std::string& defaultPack, const std::string& defaultLanguage,
                       const std::string& language) {
    if (language == defaultLanguage) return defaultPack;
    // Trailing slashes go first, so "packs/" with "kr" becomes "packs-kr" and not "packs/-kr".
    std::string base = defaultPack;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "-" + language;
}

}  // namespace pelko
