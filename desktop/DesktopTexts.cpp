/*
 * Picks the desktop's words from two constant tables by the language last set, which is "us" until
 * then. Each lookup turns the language code into a column number: desktopText() reads that column
 * from the row its enum value numbers, while translatedToast() searches its rows by key. The toast
 * table has no English column, so a null answer tells the caller to keep its own English text.
 * Only desktopText() fills in a detail; translatedToast() hands back the raw text with its "%s"
 * marks.
 */
#include "desktop/DesktopTexts.h"

#include <array>

namespace pelko {

namespace {

// Columns: jp cn tw kr us.
constexpr std::array<std::array<const char*, 5>, 26> kTexts = {{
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
    {"（次はであったニート %s 種で）", "（遇到 %s 种尼特时开启下一篇）", "（遇到 %s 種尼特時開啟下一篇）",
     "(니트 %s종을 만나면 다음 일기)", " (the next at %s types met)"},
    {"留守中に来たニート %s", "离开时来的尼特 %s", "離開時來的尼特 %s", "없는 동안 온 니트 %s",
     "NEETs that came while away %s"},
    {"ダメージ %s", "伤害 %s", "傷害 %s", "대미지 %s", "damage %s"},
    {"待ち時間 %s 秒", "冷却 %s 秒", "冷卻 %s 秒", "대기 시간 %s초", "cooldown %s s"},
    {"とどく範囲 %s", "范围 %s", "範圍 %s", "범위 %s", "reach %s"},
    {"はやさ %s", "速度 %s", "速度 %s", "속도 %s", "speed %s"},
    {"落ちる速さ %s", "下落速度 %s", "下落速度 %s", "낙하 속도 %s", "fall speed %s"},
    {"フライパン", "平底锅", "平底鍋", "프라이팬", "Frying pan"},
    {"ほうき", "扫帚", "掃帚", "빗자루", "Broom"},
    {"キャンディ", "糖果", "糖果", "사탕", "Candy"},
    {"たらい", "脸盆", "臉盆", "대야", "Wash basin"},
    {"そうじき", "吸尘器", "吸塵器", "청소기", "Vacuum"},
    {"キー\n\nマウス　ゆび\nEsc　もどる\nF1　このキー\nF2　進みぐあい\nF3　統計\nF11　全画面\nF12　スクリーン"
     "ショット\nM　音オフ／オン",
     "按键\n\n鼠标　手指\nEsc　返回\nF1　这些按键\nF2　进度\nF3　统计\nF11　全屏\nF12　截图\nM　声音关／开",
     "按鍵\n\n滑鼠　手指\nEsc　返回\nF1　這些按鍵\nF2　進度\nF3　統計\nF11　全螢幕\nF12　截圖\nM　聲音關／開",
     "키\n\n마우스  손가락\nEsc  뒤로\nF1  이 키\nF2  진행 상황\nF3  통계\nF11  전체 화면\nF12  스크린샷\nM  "
     "소리 끔/켬",
     ""},
}};

// The order of the codes is the column order of both tables, so the two must change together. The
// match is exact: "kr" gives 3, while "KR" or "fr" falls through to 4, the same column as "us".
int column(const std::string& code) {
    static const std::array<const char*, 5> codes = {"jp", "cn", "tw", "kr", "us"};
    for (size_t i = 0; i < codes.size(); ++i)
        if (code == codes[i]) return static_cast<int>(i);
    return 4;
}

// Holds the one language setting for the whole program. It is made on first use and returned by
// reference, so setDesktopLanguage() can assign through it.
std::string& language() {
    static std::string code = "us";
    return code;
}

// The four texts stand in the same order as columns 0 to 3 of kTexts; column 4 has no slot here.
struct ToastRow {
    const char* key;
    std::array<const char*, 4> texts;  // jp cn tw kr
};
// The keys must equal those of the ToastText constants, or the toast stays in English. Details are
// filled in from left to right, so a translation has to keep them in the English order: values
// read, values in all, then the file.
constexpr std::array<ToastRow, 5> kToasts = {{
    {"save.failed",
     {"進みぐあいを保存できませんでした：%s", "进度未能保存：%s", "進度未能儲存：%s",
      "진행 상황을 저장하지 못했어요: %s"}},
    {"save.unreadable",
     {"セーブデータを読めませんでした。そのまま %s にあります", "无法读取存档，它原样保存在 %s",
      "無法讀取存檔，它原樣保存在 %s", "저장 데이터를 읽지 못했어요. %s 에 그대로 있어요"}},
    {"save.salvaged",
     {"セーブデータがこわれていました。%s / %s 件を引きつぎました。\nこわれたファイルは %s にあります",
      "存档已损坏：保留了 %s / %s 项数据。\n损坏的文件在 %s",
      "存檔已損壞：保留了 %s / %s 項資料。\n損壞的檔案在 %s",
      "저장 데이터가 손상되었어요: %s / %s 항목을 살렸어요.\n손상된 파일은 %s 에 있어요"}},
    {"save.lost",
     {"セーブデータがこわれていて引きつげませんでした（%s / %s 件を読めました）。\n新しいゲームをはじめます。"
      "こわれたファイルは %s にあります",
      "存档已损坏，无法保留（读到 %s / %s 项数据），\n开始新游戏。损坏的文件在 %s",
      "存檔已損壞，無法保留（讀到 %s / %s 項資料），\n開始新遊戲。損壞的檔案在 %s",
      "저장 데이터가 손상되어 이어갈 수 없어요(%s / %s 항목을 읽음).\n새 게임을 시작해요. 손상된 파일은 %s "
      "에 있어요"}},
    {"save.stuck",
     {"セーブデータがこわれています。%s にそのまま残し、\n進みぐあいは保存されません",
      "存档已损坏，它留在 %s，\n进度不会保存", "存檔已損壞，它留在 %s，\n進度不會儲存",
      "저장 데이터가 손상되었어요. %s 에 그대로 두고\n진행 상황은 저장되지 않아요"}},
}};

}  // namespace

const char* translatedToast(const std::string& key) {
    const int col = column(language());
    // Must come before the table is read: 4 would index past the end of a row's four texts.
    if (col == 4) return nullptr;
    for (const ToastRow& row : kToasts)
        if (key == row.key) return row.texts[static_cast<size_t>(col)];
    return nullptr;
}

void setDesktopLanguage(const std::string& code) {
    // Stores "us" for an unknown code, so desktopLanguage() returns one of the five known codes
    // whatever was passed in.
    language() = column(code) == 4 ? "us" : code;
}

const std::string& desktopLanguage() {
    return language();
}

// The enum value is the row number, so a new DesktopText needs its row at the same position in
// kTexts. Only the first "%s" is replaced: ProgressTypes with "12" in English gives "NEET types
// met 12 / 40". A text without the mark ignores the detail.
std::string desktopText(DesktopText which, const std::string& detail) {
    std::string out = kTexts[static_cast<size_t>(which)][static_cast<size_t>(column(language()))];
    const size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, detail);
    return out;
}

}  // namespace pelko
