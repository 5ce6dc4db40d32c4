/*
 * Picks the share services and their icons from the stored language type. The constructor fills
 * both lists, and the single instance then answers by index.
 */
#include "lumo/util/SnsUtil.h"

#include "lumo/util/Util.h"

SnsUtil* SnsUtil::_instance = nullptr;

SnsUtil* SnsUtil::getInstance() {
    // The lists are not rebuilt afterwards, so saveLocalize has to run before the first call; a
    // language stored later does not change them.
    if (!_instance) _instance = new SnsUtil();
    return _instance;
}

const char* SnsUtil::iconNameFor(int type) {
    switch (type) {
        case SNS_TWITTER:
            return "UI_SNSicon_twitter.png";
        case SNS_LINE:
            return "UI_SNSicon_line.png";
        case SNS_KAKAOTALK:
            return "kakaotalk.png";
        case SNS_WECHAT:
            return "wechat.png";
        case SNS_WEIBO:
            return "weibo.png";
        default:
            return "UI_SNSicon_facebook.png";
    }
}

std::vector<SnsType> SnsUtil::servicesFor(int languageType) {
    switch (languageType) {
        case 1:  // CN
            return {SNS_WECHAT, SNS_WEIBO};
        case 3:  // KR
            return {SNS_FACEBOOK, SNS_TWITTER, SNS_LINE, SNS_KAKAOTALK};
        default:
            return {SNS_FACEBOOK, SNS_TWITTER, SNS_LINE};
    }
}

SnsUtil::SnsUtil() {
    types_ = servicesFor(lumo::Util::getLoacalize());
    // One name for each type in the same order, so an index means the same service in both lists.
    for (SnsType t : types_) iconNames_.push_back(iconNameFor(t));
}
