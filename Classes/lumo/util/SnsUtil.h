#pragma once

#include <string>
#include <vector>

enum SnsType {
    SNS_FACEBOOK = 0,
    SNS_TWITTER = 1,
    SNS_LINE = 2,
    SNS_KAKAOTALK = 3,
    SNS_WECHAT = 4,
    SNS_WEIBO = 5,
};

// The share services to offer, with their icon pictures, for the language stored when the list
// is first asked for.
class SnsUtil {
public:
    static SnsUtil* getInstance();
    int getSnsSize() const { return static_cast<int>(types_.size()); }
    std::string getSnsIconName(int index) const { return iconNames_[index]; }
    SnsType getSnsType(int index) const { return types_[index]; }

    // The icon picture of a type; any other value gives Facebook's.
    static const char* iconNameFor(int type);
    // The services offered for a language type (1 CN, 3 KR, others), in order.
    static std::vector<SnsType> servicesFor(int languageType);

private:
    SnsUtil();
    static SnsUtil* _instance;

    std::vector<std::string> iconNames_;
    std::vector<SnsType> types_;
};
