/*
 * Checks which social services are offered for each language type, which icon belongs to each
 * service, and that the shared list is fixed once built. The first two tests use static lookups
 * that need no engine, while the last goes through the stored setting and the single instance.
 */
#include "lumo/util/SnsUtil.h"

#include <gtest/gtest.h>

#include "../LumoEngine.h"
#include "engine/store/SettingsStore.h"

namespace {

TEST(SnsUtilTest, ServicesByLanguageType) {
    struct Case {
        int languageType;
        std::vector<SnsType> services;
    } cases[] = {
        {0, {SNS_FACEBOOK, SNS_TWITTER, SNS_LINE}}, {1, {SNS_WECHAT, SNS_WEIBO}},
        {2, {SNS_FACEBOOK, SNS_TWITTER, SNS_LINE}}, {3, {SNS_FACEBOOK, SNS_TWITTER, SNS_LINE, SNS_KAKAOTALK}},
        {4, {SNS_FACEBOOK, SNS_TWITTER, SNS_LINE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languageType);
        EXPECT_EQ(SnsUtil::servicesFor(c.languageType), c.services);
    }
}

TEST(SnsUtilTest, IconPictureOfEachType) {
    const char* icons[] = {"UI_SNSicon_facebook.png",
                           "UI_SNSicon_twitter.png",
                           "UI_SNSicon_line.png",
                           "kakaotalk.png",
                           "wechat.png",
                           "weibo.png"};
    for (int t = 0; t < 6; ++t) EXPECT_STREQ(SnsUtil::iconNameFor(t), icons[t]) << t;
    // Types beyond either end of the table fall back to the first icon instead of reading outside
    // it.
    EXPECT_STREQ(SnsUtil::iconNameFor(6), "UI_SNSicon_facebook.png");
    EXPECT_STREQ(SnsUtil::iconNameFor(-1), "UI_SNSicon_facebook.png");
}

TEST(SnsUtilTest, TheListIsBuiltOnceFromTheStoredLanguage) {
    pelko_test::LumoEngine engine(nullptr);
    // Must be stored before getInstance(), which reads it while building the list. Type 3 gives
    // four services, with KakaoTalk at index 3.
    engine::SettingsStore::getInstance()->setIntegerForKey("LocalizeType", 3);
    SnsUtil* sns = SnsUtil::getInstance();
    ASSERT_EQ(sns->getSnsSize(), 4);
    EXPECT_EQ(sns->getSnsType(3), SNS_KAKAOTALK);
    EXPECT_EQ(sns->getSnsIconName(0), "UI_SNSicon_facebook.png");
    EXPECT_EQ(sns->getSnsIconName(3), "kakaotalk.png");
    // A later change of language does not rebuild it.
    engine::SettingsStore::getInstance()->setIntegerForKey("LocalizeType", 1);
    EXPECT_EQ(SnsUtil::getInstance(), sns);
    // Type 1 has just two services, so a size of 4 shows that the old list is still in use.
    EXPECT_EQ(sns->getSnsSize(), 4);
}

}  // namespace
