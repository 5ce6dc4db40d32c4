#include "desktop/DesktopTexts.h"

#include <array>

namespace pelko {

namespace {

// Columns: jp cn tw kr us.
constexpr std::array<std::array<const char*, 5>, 13> kTexts = {{
    {"ゲームをおわりますか？", "要退出游戏吗？", "要退出遊戲嗎？", "게임을 종료할까요?", "Quit the game?"},
    {"ごはんがなくなりました。もうニートは来ません。", "食物吃完了，尼特不会再来了。",
     "食物吃完了，尼特不會再來了。", "음식이 떨어졌어요. 니트가 더 이상 오지 않아요.",
     "The food has run out: no more NEETs are coming."},
    {"音楽と効果音：オフ", "音乐和音效：关", "音樂和音效：關", "음악과 효과음: 끔",
     "Music and sound effects off"},
    {"音楽と効果音：オン", "音乐和音效：开", "音樂和音效：開", "음악과 효과음: 켬",
     "Music and sound effects on"},
    {"スクリーンショットを保存しました：%s", "截图已保存：%s", "截圖已儲存：%s", "스크린샷 저장: %s",
     "Screenshot saved as %s"},
    {"スクリーンショットを保存できませんでした", "截图未能保存", "截圖未能儲存",
     "스크린샷을 저장하지 못했어요", "The screenshot could not be saved"},
    {"であったニート %s / 40", "遇到的尼特 %s / 40", "遇到的尼特 %s / 40", "만난 니트 %s / 40",
     "NEET types met %s / 40"},
    {"日記 %s / 16", "日记 %s / 16", "日記 %s / 16", "일기 %s / 16", "Diary entries %s / 16"},
    {"家にいるニート %s", "家里的尼特 %s", "家裡的尼特 %s", "집에 있는 니트 %s", "NEETs in the house %s"},
    {"ごはんの残り %s 分", "食物剩余 %s 分钟", "食物剩餘 %s 分鐘", "음식 남은 시간 %s분", "Food left %s min"},
    {"ごはんなし", "没有食物", "沒有食物", "음식 없음", "No food out"},
    {"ぶき %s", "武器 %s", "武器 %s", "무기 %s", "Weapon %s"},
    {"最高レベル", "最高等级", "最高等級", "최고 레벨", "top level"},
}};

int column(const std::string& code) {
    static const std::array<const char*, 5> codes = {"jp", "cn", "tw", "kr", "us"};
    for (size_t i = 0; i < codes.size(); ++i)
        if (code == codes[i]) return static_cast<int>(i);
    return 4;
}

std::string& language() {
    static std::string code = "us";
    return code;
}

}  // namespace

void setDesktopLanguage(const std::string& code) {
    language() = column(code) == 4 ? "us" : code;
}

const std::string& desktopLanguage() {
    return language();
}

std::string desktopText(DesktopText which, const std::string& detail) {
    std::string out = kTexts[static_cast<size_t>(which)][static_cast<size_t>(column(language()))];
    const size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, detail);
    return out;
}

}  // namespace pelko
