#pragma once

#include <string>

#include "engine/core/Types.h"
#include "ui/CWindowBase.h"

class CNeetDetail;

// Diary pictures by diary index: the list titles and the texts.
inline constexpr const char* DiaryTitleTextre[16] = {
    "UI_zukan_nikki_name01.png", "UI_zukan_nikki_name02.png", "UI_zukan_nikki_name03.png",
    "UI_zukan_nikki_name04.png", "UI_zukan_nikki_name05.png", "UI_zukan_nikki_name06.png",
    "UI_zukan_nikki_name07.png", "UI_zukan_nikki_name08.png", "UI_zukan_nikki_name09.png",
    "UI_zukan_nikki_name10.png", "UI_zukan_nikki_name11.png", "UI_zukan_nikki_name12.png",
    "UI_zukan_nikki_name13.png", "UI_zukan_nikki_name14.png", "UI_zukan_nikki_name15.png",
    "UI_zukan_nikki_name16.png",
};
inline constexpr const char* DiaryTextre[16] = {
    "UI_zukan_nikki_text01.png", "UI_zukan_nikki_text02.png", "UI_zukan_nikki_text03.png",
    "UI_zukan_nikki_text04.png", "UI_zukan_nikki_text05.png", "UI_zukan_nikki_text06.png",
    "UI_zukan_nikki_text07.png", "UI_zukan_nikki_text08.png", "UI_zukan_nikki_text09.png",
    "UI_zukan_nikki_text10.png", "UI_zukan_nikki_text11.png", "UI_zukan_nikki_text12.png",
    "UI_zukan_nikki_text13.png", "UI_zukan_nikki_text14.png", "UI_zukan_nikki_text15.png",
    "UI_zukan_nikki_text16.png",
};
// The list page's picture by page type (GameManager::PAGE_TYPE).
inline constexpr const char* zukanPageTexture[2] = {"UI_zukan_neetBG01.png", "UI_zukan_nikkiBG01.png"};

// The encyclopedia, opened by the menu bar's book icon. The NEET tab lists the 40 types five to a
// page; the diary tab the 16 entries four to a page, unlocked as more types are met. Tapping an
// entry opens a type's detail view or an entry's text; the last entry carries the ending. Pages
// turn with the arrows or a swipe; tab and page live in the game state, so they survive closing.
// It also carries the handlers that post a captured screen to the share services.
class CZukanWindow : public CWindowBase {
public:
    static constexpr int ENTRY_COUNT = 5;
    static constexpr int DIARY_ENTRY_COUNT = 4;
    static constexpr int TAB_COUNT = 2;
    // "No tab", "no arrow" and "no entry" under the finger.
    static constexpr int PUSH_NONE_TAB = 2;
    static constexpr int PUSH_NONE_ARROW = 2;
    static constexpr int PUSH_NONE_ENTRY = 5;
    // The diary entry whose page carries the ending button.
    static constexpr int LAST_DIARY = 15;

    CZukanWindow();
    // Deletes a detail view the owner left open (its sprites are the owner's to remove).
    ~CZukanWindow() override;

    void Update(float dt) override;
    void OnTouchBegan(const engine::Vec2& point) override;
    void OnTouchMoved(const engine::Vec2& point) override;
    void OnTouchEnded(const engine::Vec2& point) override;
    void RemoveSprite() override;

    bool GetIsCreateNeetDetail() const { return isCreateNeetDetail; }
    void DeleteDetail();

    // Callbacks for lumo::Util::captureScreen: share the store text and link with the picture,
    // then delete the picture; a failed capture shares without it. Static, since a window closed
    // before the capture's frame is drawn must not be called back.
    static void afterCapturedLine(bool succeed, const std::string& imagePath);
    static void afterCapturedFacebook(bool succeed, const std::string& imagePath);
    static void afterCapturedTwitter(bool succeed, const std::string& imagePath);
    static void afterCapturedKakaotalk(bool succeed, const std::string& imagePath);
    static void afterCapturedWeibo(bool succeed, const std::string& imagePath);
    static void afterCapturedWechat(bool succeed, const std::string& imagePath);

    // What the window shows, for the state dump.
    bool GetIsListHidden() const { return isListHidden; }
    const CNeetDetail* GetNeetDetail() const { return neetDetail; }
    int GetDiaryIndex() const { return diaryIndex; }
    bool GetIsEnding() const { return isEnding; }

private:
    void AddPage(bool zukan);
    void SetPageTexture();
    void SetRareTexture();
    void SetDiaryTitle();
    void SetTitlePosition();
    void CommonOnVisible();
    void PushTab(const engine::Vec2& point);
    void PushDetailButton(const engine::Vec2& point);
    void ScaleUpdateArrow(float dt);
    void moveArrowLeft();
    void moveArrowRight();

    // The NEET tab's pictures (with their tint) and labels of the current page.
    void RefreshEntries();
    void RefreshIcons();
    // The sprite whose rectangle selects entry i: the icon on the NEET tab, the label on the diary.
    engine::Sprite* EntrySprite(int i) const;
    bool IsZukanTab() const;
    void RemoveEndingButton();

    int pushTab = PUSH_NONE_TAB;
    int pushArrow = PUSH_NONE_ARROW;
    engine::Sprite* bgSprite = nullptr;
    engine::Sprite* pageBgSprite = nullptr;
    engine::Sprite* tabSprite[TAB_COUNT]{};
    engine::Sprite* titleSprite[ENTRY_COUNT]{};
    engine::Sprite* iconSprite[ENTRY_COUNT]{};
    engine::Sprite* diarySprite = nullptr;
    engine::Sprite* arrowSprite[2]{};
    engine::Sprite* pageNumSprite = nullptr;
    engine::Sprite* backButton = nullptr;
    engine::Sprite* rareSprite[ENTRY_COUNT]{};
    engine::Sprite* newSprite[ENTRY_COUNT]{};
    engine::Sprite* tabNewSprite[TAB_COUNT]{};
    engine::Sprite* selectSprite = nullptr;
    engine::Sprite* endingButton = nullptr;
    engine::Sprite* endingSprite = nullptr;
    int pushEntry = PUSH_NONE_ENTRY;
    int diaryIndex = 0;
    bool isListHidden = false;
    bool isCreateNeetDetail = false;
    bool isPushBack = false;
    bool isEndingButton = false;
    bool isSwipe = false;
    float touchStartX = 0.0f;
    bool isEnding = false;
    CNeetDetail* neetDetail = nullptr;
    bool isBlink = false;
    float blinkTime = 0.0f;
    float arrowRightCount = 0.0f;
    float arrowLeftCount = 0.0f;
    float endingTime = 0.0f;
    bool isArrowGrow = false;
    bool isArrowLeftMove = false;
    bool isArrowRightMove = false;
};
