/*
 * Shows the encyclopedia as a paged list with two tabs, NEET types and diaries, and opens a single
 * entry over it. The tab and both page numbers are kept in GameManager, while defeat counts and
 * viewed flags come from SettingsStore, so the sprites here only mirror that state. A touch first
 * records what it began on in the `push…` fields, and the release acts on it, then calls the
 * refresh methods that match the tab. `isListHidden` separates the list from an open entry and
 * blocks arrows and swipes meanwhile. The last functions pass a captured screen picture on to a
 * sharing service.
 */
#include "zukan/CZukanWindow.h"

#include <array>
#include <cmath>
#include <string>

#include "actors/NeetTables.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "lumo/util/Util.h"
#include "state/GameManager.h"
#include "state/SeName.h"
#include "ui/CUI.h"
#include "zukan/CNeetDetail.h"

namespace {

constexpr int kSeSelect = 0;   // "SYS_001.mp3"
constexpr int kSeBack = 1;     // "SYS_002.mp3"
constexpr int kSeLocked = 19;  // "SYS_023.mp3"

// Eight pages of five cover the 40 types; the diary's four pages of four cover its 16 entries.
constexpr int kZukanLastPage = 8;
constexpr int kDiaryLastPage = 4;
constexpr int kDiaryCount = 16;

constexpr const char* kTabTexture[CZukanWindow::TAB_COUNT] = {"UI_zukan_tab01.png", "UI_zukan_tab02.png"};
constexpr const char* kTabNewTexture[CZukanWindow::TAB_COUNT] = {"UI_zukan_New01.png", "UI_zukan_New02.png"};
// The back button by page type, released and held.
constexpr const char* kBackOff[CZukanWindow::TAB_COUNT] = {"UI_zukan_neet_button01_off.png",
                                                           "UI_zukan_nikki_button01_off.png"};
constexpr const char* kBackOn[CZukanWindow::TAB_COUNT] = {"UI_zukan_neet_button01_on.png",
                                                          "UI_zukan_nikki_button01_on.png"};
constexpr const char* kDetailPage[CZukanWindow::TAB_COUNT] = {"UI_zukan_neetBG02.png",
                                                              "UI_zukan_nikkiBG02.png"};

constexpr int kBright = 255;
constexpr int kDimmed = 178;

// Entries zigzag between two columns; the arrays below for rare marks, names and new marks follow
// the same order.
constexpr engine::Vec2 kIconPos[CZukanWindow::ENTRY_COUNT] = {
    {221, 806}, {316, 712}, {221, 618}, {316, 524}, {221, 430}};
constexpr engine::Vec2 kRarePos[CZukanWindow::ENTRY_COUNT] = {
    {221, 856}, {320, 762}, {221, 656}, {320, 574}, {221, 468}};
constexpr engine::Vec2 kNeetTitlePos[CZukanWindow::ENTRY_COUNT] = {
    {380, 815}, {475, 721}, {380, 627}, {475, 533}, {380, 439}};
constexpr engine::Vec2 kNeetNewPos[CZukanWindow::ENTRY_COUNT] = {
    {221, 777}, {320, 685}, {221, 590}, {320, 496}, {221, 399}};
constexpr engine::Vec2 kDiaryTitlePos[CZukanWindow::DIARY_ENTRY_COUNT] = {
    {356, 788}, {356, 676}, {356, 573}, {356, 457}};
// The tab badges at rest and raised.
constexpr engine::Vec2 kBadgeLow[CZukanWindow::TAB_COUNT] = {{64, 915}, {64, 636}};
constexpr engine::Vec2 kBadgeHigh[CZukanWindow::TAB_COUNT] = {{64, 920}, {64, 631}};
// Seconds in each badge position, so a full up-and-down takes about one second.
constexpr float kBadgeBeat = 0.5f;

// Arrows: home x, and how far the nudge carries them.
constexpr float kArrowY = 391.0f;
constexpr float kArrowLeftX = 431.0f;
constexpr float kArrowLeftNudgeX = 451.0f;
constexpr float kArrowRightX = 567.0f;
constexpr float kArrowRightNudgeX = 547.0f;
constexpr float kArrowStep = 8.0f;
// Larger than a step of 8, so an arrow settles on its target instead of passing it back and forth.
constexpr float kArrowSnap = 12.0f;
// A mark on the frame counter, not a distance: below it an arrow moves out, from it on the arrow
// moves home.
constexpr float kNudgeOut = 20.0f;
constexpr float kArrowFactor = 1.5f;
constexpr float kArrowScaleMin = 1.0f;
// Between 1.0 and 1.2 at 0.5 per second, each half of the pulse lasts 0.4 s.
constexpr float kArrowScaleMax = 1.2f;
constexpr float kArrowPulseRate = 0.5f;

constexpr float kSelectX = 59.0f;
constexpr float kSelectY[CZukanWindow::TAB_COUNT] = {834.0f, 719.0f};

// How far a finger must move between two move events to make a swipe, and a release to turn.
constexpr float kSwipeDistance = 20.0f;

// Below 1, so the touch area is smaller than the ending button's picture.
constexpr float kEndingFactorX = 0.8f;
constexpr float kEndingFactorY = 0.9f;

void PlaySe(int index) {
    engine::AudioEngine::getInstance()->playEffect(seName[index]);
}

engine::SettingsStore* Store() {
    return engine::SettingsStore::getInstance();
}

// "isNewZukan1" … "isNewZukan40" by type index, "isNewDiary1" … "isNewDiary16" by diary index;
// built once, since the badges read them every frame.
const char* NewZukanKey(int type) {
    // The strings live as long as the program and are not changed after being built, so the
    // returned pointers stay valid. The index is not checked and must be 0 to 39. Despite the
    // key's name, a stored true means the entry has been viewed.
    static const auto keys = [] {
        std::array<std::string, NEET_TYPE_COUNT> k;
        for (int t = 0; t < NEET_TYPE_COUNT; ++t) k[t] = "isNewZukan" + std::to_string(t + 1);
        return k;
    }();
    return keys[type].c_str();
}
const char* NewDiaryKey(int diary) {
    static const auto keys = [] {
        std::array<std::string, kDiaryCount> k;
        for (int d = 0; d < kDiaryCount; ++d) k[d] = "isNewDiary" + std::to_string(d + 1);
        return k;
    }();
    return keys[diary].c_str();
}

bool IsMet(int type) {
    // One recorded defeat is enough for a type to count as met.
    return Store()->getIntegerForKey(NeetDefeatKey(type)) >= 1;
}

// Moves x by one nudge step towards target; true once it has snapped there.
bool StepTowards(float& x, float target) {
    // From 431 towards 451 the first step gives 439, still 12 away, so it returns false. The
    // second gives 447, only 4 away, and x snaps to 451.
    x += x < target ? kArrowStep : -kArrowStep;
    if (std::abs(target - x) >= kArrowSnap) return false;
    x = target;
    return true;
}

}  // namespace

CZukanWindow::CZukanWindow() {
    GameManager* gm = GameManager::GetInstance();
    const int tab = gm->GetPageType();
    bgSprite = CreateSprite("UI_zukan_BG01.png", 320.0f, 568.0f, 60);
    pageBgSprite = CreateSprite(zukanPageTexture[tab], 374.0f, 640.5f, 90);
    for (int i = 0; i < TAB_COUNT; ++i)
        tabSprite[i] = CreateSprite(kTabTexture[i], 65.5f, 833.0f - 115.0f * static_cast<float>(i), 70);
    // Created at the origin; SetTitlePosition at the end of the constructor places them according
    // to the tab.
    for (engine::Sprite*& title : titleSprite) title = CreateSprite(kUnmetNeetName, 0.0f, 0.0f, 100);
    // Pages count from 1, so page 3 starts at type 10.
    const int first = (gm->GetZukanPage() - 1) * ENTRY_COUNT;
    // Each type takes four consecutive pictures and the list uses the first: type 10 reads index
    // 40.
    for (int i = 0; i < ENTRY_COUNT; ++i)
        iconSprite[i] = CreateSprite(neetTextre[(first + i) * 4].c_str(), kIconPos[i].x, kIconPos[i].y, 100);
    diarySprite = CreateSprite(DiaryTextre[0], 381.0f, 675.0f, 100);
    diarySprite->setVisible(false);
    arrowSprite[0] = CreateSprite("UI_zukan_pagemark.png", kArrowLeftX, kArrowY, 99);
    arrowSprite[1] = CreateSprite("UI_zukan_pagemark.png", kArrowRightX, kArrowY, 99);
    arrowSprite[1]->setFlippedX(true);
    for (engine::Sprite* arrow : arrowSprite) arrow->setScale(kArrowScaleMax);
    pageNumSprite = CreateSprite(NumTexture[0], 497.0f, kArrowY, 100);
    // Needs the page number sprite created just above, and replaces its 0 with the current page.
    SetPageTexture();
    backButton = CreateSprite(kBackOff[tab], 553.0f, 396.0f, 100);
    backButton->setVisible(false);
    for (int i = 0; i < ENTRY_COUNT; ++i)
        rareSprite[i] = CreateSprite("UI_zukan_Rare.png", kRarePos[i].x, kRarePos[i].y, 101);
    for (engine::Sprite*& mark : newSprite) mark = CreateSprite("UI_zukan_New.png", 0.0f, 0.0f, 101);
    for (int i = 0; i < TAB_COUNT; ++i)
        tabNewSprite[i] = CreateSprite(kTabNewTexture[i], kBadgeLow[i].x, kBadgeLow[i].y, 101);
    selectSprite = CreateSprite("UI_common_list_selected.png", kSelectX, kSelectY[tab], 71);

    // The icons show the NEET page even under the diary, ready for a tab change.
    RefreshIcons();
    if (IsZukanTab()) {
        RefreshEntries();
        SetRareTexture();
        tabSprite[0]->setOpacity(kBright);
        tabSprite[1]->setOpacity(kDimmed);
    } else {
        // Hides the new marks before SetDiaryTitle, which then shows those of unread diaries. In
        // the other order they would be lost.
        for (int i = 0; i < ENTRY_COUNT; ++i) {
            rareSprite[i]->setVisible(false);
            newSprite[i]->setVisible(false);
            iconSprite[i]->setVisible(false);
        }
        tabSprite[0]->setOpacity(kDimmed);
        tabSprite[1]->setOpacity(kBright);
        SetDiaryTitle();
    }
    SetTitlePosition();
}

CZukanWindow::~CZukanWindow() {
    // Frees an entry page still open when the window is deleted; RemoveSprite has removed its
    // sprites but keeps the object.
    delete neetDetail;
}

bool CZukanWindow::IsZukanTab() const {
    return GameManager::GetInstance()->GetPageType() == GameManager::ZUKAN;
}

engine::Sprite* CZukanWindow::EntrySprite(int i) const {
    // The touch area of an entry: the picture on the NEET tab, the title on the diary tab, where
    // the icons are hidden.
    return IsZukanTab() ? iconSprite[i] : titleSprite[i];
}

void CZukanWindow::RefreshEntries() {
    RefreshIcons();
    const int first = (GameManager::GetInstance()->GetZukanPage() - 1) * ENTRY_COUNT;
    // Names of unmet types are replaced by the common placeholder, in step with the silhouettes
    // set by RefreshIcons.
    for (int i = 0; i < ENTRY_COUNT; ++i)
        SetImage(titleSprite[i], IsMet(first + i) ? neetDetailName[first + i] : kUnmetNeetName);
}

void CZukanWindow::RefreshIcons() {
    const int first = (GameManager::GetInstance()->GetZukanPage() - 1) * ENTRY_COUNT;
    for (int i = 0; i < ENTRY_COUNT; ++i) {
        const int t = first + i;
        SetImage(iconSprite[i], neetTextre[t * 4].c_str());
        // The default colour replaces the silhouette tint. It is set each time because the same
        // five sprites are reused for every page.
        iconSprite[i]->setColor(IsMet(t) ? engine::Color3B{} : kSilhouetteColor);
    }
}

// Sets the new and rare marks for the current tab and page. It has to run after the page or tab
// has changed in GameManager.
void CZukanWindow::SetRareTexture() {
    GameManager* gm = GameManager::GetInstance();
    if (IsZukanTab()) {
        const int first = (gm->GetZukanPage() - 1) * ENTRY_COUNT;
        for (int i = 0; i < ENTRY_COUNT; ++i) {
            const int t = first + i;
            newSprite[i]->setVisible(IsMet(t) && !Store()->getBoolForKey(NewZukanKey(t)));
            // Does not depend on the type having been met, so a rare silhouette is marked too.
            rareSprite[i]->setVisible(neetCreateParam[t].rareType == 2);
        }
        return;
    }
    for (int i = 0; i < ENTRY_COUNT; ++i) {
        rareSprite[i]->setVisible(false);
        newSprite[i]->setVisible(false);
    }
    const int first = (gm->GetDiaryPage() - 1) * DIARY_ENTRY_COUNT;
    for (int i = 0; i < DIARY_ENTRY_COUNT; ++i) {
        const int d = first + i;
        // Entries not yet unlocked keep the hidden mark from the loop above.
        if (d < gm->GetDiaryNum()) newSprite[i]->setVisible(!Store()->getBoolForKey(NewDiaryKey(d)));
    }
}

// Fills the diary titles for the current page. With 6 diaries unlocked, page 2 starts at index 4,
// so its first two titles are real and the other two show the placeholder.
void CZukanWindow::SetDiaryTitle() {
    GameManager* gm = GameManager::GetInstance();
    const int first = (gm->GetDiaryPage() - 1) * DIARY_ENTRY_COUNT;
    for (int i = 0; i < DIARY_ENTRY_COUNT; ++i) {
        const int d = first + i;
        if (d < gm->GetDiaryNum()) {
            SetImage(titleSprite[i], DiaryTitleTextre[d]);
            // Only unlocked entries are handled. The mark of a locked one keeps its state until
            // SetRareTexture hides it, which is why page and tab changes call both.
            newSprite[i]->setVisible(!Store()->getBoolForKey(NewDiaryKey(d)));
        } else {
            SetImage(titleSprite[i], kUnmetNeetName);
        }
    }
    // The fifth label has no entry on the diary tab. CommonOnVisible shows it again, so this must
    // run after that call.
    titleSprite[ENTRY_COUNT - 1]->setVisible(false);
    for (engine::Sprite* icon : iconSprite) icon->setVisible(false);
}

void CZukanWindow::SetTitlePosition() {
    if (IsZukanTab()) {
        for (int i = 0; i < ENTRY_COUNT; ++i) {
            titleSprite[i]->setPosition(kNeetTitlePos[i]);
            newSprite[i]->setPosition(kNeetNewPos[i]);
        }
        return;
    }
    // Only four positions exist for diaries; the fifth label is hidden and keeps its old place.
    for (int i = 0; i < DIARY_ENTRY_COUNT; ++i) titleSprite[i]->setPosition(kDiaryTitlePos[i]);
    for (int i = 0; i < ENTRY_COUNT; ++i)
        newSprite[i]->setPosition(207.0f, 844.0f - 114.0f * static_cast<float>(i));
}

// Brings back what PushDetailButton hid and hides the open diary. It ignores the tab, so on the
// diary tab the caller must hide the fifth label afterwards, and both arrows show until the next
// Update checks the page.
void CZukanWindow::CommonOnVisible() {
    for (engine::Sprite* title : titleSprite) title->setVisible(true);
    pageNumSprite->setVisible(true);
    for (engine::Sprite* arrow : arrowSprite) arrow->setVisible(true);
    diarySprite->setVisible(false);
}

void CZukanWindow::SetPageTexture() {
    GameManager* gm = GameManager::GetInstance();
    // The page number itself is the picture index, so page 8 uses entry 8.
    SetImage(pageNumSprite, NumTexture[IsZukanTab() ? gm->GetZukanPage() : gm->GetDiaryPage()]);
}

void CZukanWindow::Update(float dt) {
    GameManager* gm = GameManager::GetInstance();
    if (isEndingButton) {
        // Rocks the button between -1.5 and 3.5, since the sine is scaled by 2.5 and shifted by 1.
        // One swing takes about 2.1 s.
        endingButton->setRotation(std::sin(endingTime * 3.0f) * 2.5f + 1.0f);
        endingTime += dt;
    }
    // Repeated each frame, so closing the ending picture needs no separate reset of the flag: the
    // next Update clears it.
    if (!isEnding) gm->SetIsEndingSprite(false);
    if (isCreateNeetDetail) neetDetail->Update(dt);

    // The badge covers all pages of the tab, not just the one shown. The search stops at the first
    // type that is met but not viewed.
    bool unseenNeet = false;
    for (int t = 0; t < NEET_TYPE_COUNT && !unseenNeet; ++t)
        unseenNeet = IsMet(t) && !Store()->getBoolForKey(NewZukanKey(t));
    tabNewSprite[0]->setVisible(unseenNeet);
    bool unreadDiary = false;
    for (int d = 0; d < gm->GetDiaryNum() && !unreadDiary; ++d)
        unreadDiary = !Store()->getBoolForKey(NewDiaryKey(d));
    tabNewSprite[1]->setVisible(unreadDiary);

    for (int i = 0; i < TAB_COUNT; ++i) tabNewSprite[i]->setPosition(isBlink ? kBadgeHigh[i] : kBadgeLow[i]);
    if (blinkTime > kBadgeBeat) {
        isBlink = !isBlink;
        blinkTime = 0.0f;
    }
    blinkTime += dt;

    // While an entry is open the arrows stay as PushDetailButton left them, hidden. In the list,
    // the left one is hidden on page 1 and the right one on the last page.
    if (!isListHidden) {
        const int page = IsZukanTab() ? gm->GetZukanPage() : gm->GetDiaryPage();
        const int last = IsZukanTab() ? kZukanLastPage : kDiaryLastPage;
        arrowSprite[1]->setVisible(page != last);
        arrowSprite[0]->setVisible(page != 1);
    }
    ScaleUpdateArrow(dt);
    if (isArrowLeftMove) moveArrowLeft();
    if (isArrowRightMove) moveArrowRight();
}

void CZukanWindow::ScaleUpdateArrow(float dt) {
    // The left arrow's scale serves as the state for both, which keeps them in step.
    float s = arrowSprite[0]->getScale();
    if (isArrowGrow) {
        s += kArrowPulseRate * dt;
        if (s >= kArrowScaleMax) {
            s = kArrowScaleMax;
            isArrowGrow = false;
        }
    } else {
        s -= kArrowPulseRate * dt;
        if (s <= kArrowScaleMin) {
            s = kArrowScaleMin;
            isArrowGrow = true;
        }
    }
    for (engine::Sprite* arrow : arrowSprite) arrow->setScale(s);
}

// Nudges the left arrow towards the middle and back, one step per frame. It goes 431, 439, 451,
// then 443 and 431: reaching 451 raises the counter to 20, which starts the way home, and reaching
// 431 resets the counter and ends the motion.
void CZukanWindow::moveArrowLeft() {
    float x = arrowSprite[0]->getPositionX();
    if (arrowLeftCount < kNudgeOut) {
        if (StepTowards(x, kArrowLeftNudgeX)) arrowLeftCount = kNudgeOut;
    } else if (StepTowards(x, kArrowLeftX)) {
        arrowLeftCount = 0.0f;
        isArrowLeftMove = false;
    }
    arrowSprite[0]->setPositionX(x);
    // Skipped once the arrow is home, so the next nudge starts from a counter of 0.
    if (isArrowLeftMove) arrowLeftCount += 1.0f;
}

// The mirror image of moveArrowLeft: 567, 559, 547, then 555 and 567.
void CZukanWindow::moveArrowRight() {
    float x = arrowSprite[1]->getPositionX();
    if (arrowRightCount < kNudgeOut) {
        if (StepTowards(x, kArrowRightNudgeX)) arrowRightCount = kNudgeOut;
    } else if (StepTowards(x, kArrowRightX)) {
        arrowRightCount = 0.0f;
        isArrowRightMove = false;
    }
    arrowSprite[1]->setPositionX(x);
    if (isArrowRightMove) arrowRightCount += 1.0f;
}

// Turns the page for the pressed arrow, 0 back and 1 forward, and starts its nudge. `zukan` must
// match the current tab, because SetPageTexture reads the tab itself. The caller refreshes the
// entries.
void CZukanWindow::AddPage(bool zukan) {
    GameManager* gm = GameManager::GetInstance();
    if (pushArrow == 0) {
        gm->AddPage(-1, zukan);
        isArrowLeftMove = true;
    } else if (pushArrow == 1) {
        gm->AddPage(1, zukan);
        isArrowRightMove = true;
    }
    SetPageTexture();
}

void CZukanWindow::OnTouchBegan(const engine::Vec2& point) {
    // Nothing is recorded under the ending picture; the release that follows only closes it.
    if (isEnding) return;
    for (int i = 0; i < TAB_COUNT; ++i)
        if (IsInside(tabSprite[i], 1.0f, 1.0f, point)) pushTab = i;
    const bool zukan = IsZukanTab();
    for (int i = 0; i < ENTRY_COUNT; ++i) {
        // The labels are hidden while an entry is open, so testing them keeps the hidden list from
        // reacting, even though the NEET tab measures the icon.
        if (!IsInside(EntrySprite(i), 1.0f, 1.0f, point) || !titleSprite[i]->isVisible()) continue;
        // The diary has four entries a page.
        pushEntry = !zukan && i == DIARY_ENTRY_COUNT ? PUSH_NONE_ENTRY : i;
    }
    // Needs the list to be hidden already at the press, so the release that opens an entry cannot
    // also press its back button.
    if (isListHidden && backButton->isVisible() && IsInside(backButton, 1.0f, 1.0f, point)) {
        isPushBack = true;
        SetImage(backButton, kBackOn[zukan ? 0 : 1]);
    }
    if (!isCreateNeetDetail && !isListHidden) {
        for (int i = 0; i < 2; ++i)
            if (IsInside(arrowSprite[i], kArrowFactor, kArrowFactor, point)) pushArrow = i;
        // The start for the swipe test in OnTouchMoved.
        touchStartX = point.x;
    }
}

void CZukanWindow::OnTouchMoved(const engine::Vec2& point) {
    if (isEnding) return;
    // Leaving the button cancels the press for good: sliding back on does not set it again.
    if (isPushBack && !IsInside(backButton, 1.0f, 1.0f, point)) {
        SetImage(backButton, kBackOff[IsZukanTab() ? 0 : 1]);
        isPushBack = false;
    }
    if (!isCreateNeetDetail && !isListHidden) {
        // Measured from where the finger last paused: a slow drag never becomes a swipe.
        if (std::abs(touchStartX - point.x) >= kSwipeDistance) {
            // The start is kept from here on. From 310, a move to 335 makes a swipe, and a release
            // at 340 is measured as 30 from 310. Moving back to within 20 of the start cancels the
            // swipe.
            isSwipe = true;
        } else {
            isSwipe = false;
            touchStartX = point.x;
        }
    }
}

void CZukanWindow::OnTouchEnded(const engine::Vec2& point) {
    GameManager* gm = GameManager::GetInstance();
    // The ending picture takes the whole release.
    if (isEnding) {
        Discard(endingSprite);
        isEnding = false;
        pushArrow = PUSH_NONE_ARROW;
        isPushBack = false;
        pushEntry = PUSH_NONE_ENTRY;
        pushTab = PUSH_NONE_TAB;
        return;
    }
    // The open page gets the release before any deletion below.
    if (isCreateNeetDetail) neetDetail->OnTouchEnded(point);
    // Taken before PushTab can change the tab. If it does, the back button is hidden as well, so
    // the back branch below does not run with the old value.
    const bool zukan = IsZukanTab();

    // A swipe uses up the release: the recorded presses are dropped, so an arrow or entry under
    // the finger does not act as well. A release within 20 of the start turns no page.
    if (isSwipe) {
        const float dx = point.x - touchStartX;
        // Right goes back a page.
        if (dx > kSwipeDistance) {
            gm->AddPage(-1, zukan);
        } else if (dx < -kSwipeDistance) {
            gm->AddPage(1, zukan);
        }
        if (zukan) {
            RefreshEntries();
        } else {
            SetDiaryTitle();
        }
        SetRareTexture();
        SetPageTexture();
        isSwipe = false;
        pushArrow = PUSH_NONE_ARROW;
        isPushBack = false;
        pushEntry = PUSH_NONE_ENTRY;
        pushTab = PUSH_NONE_TAB;
        return;
    }

    if (backButton->isVisible() && !isPushBack && !zukan && diaryIndex == LAST_DIARY &&
        endingButton != nullptr && IsInside(endingButton, kEndingFactorX, kEndingFactorY, point) &&
        !isEnding) {
        // Drawn at 120, above the ending button's 119.
        endingSprite = CreateSprite("BG07_ending.png", 320.0f, 568.0f, 120);
        isEnding = true;
        gm->SetIsEndingSprite(true);
    }
    PushTab(point);
    PushDetailButton(point);
    if (isPushBack && backButton->isVisible() && IsInside(backButton, 1.0f, 1.0f, point)) {
        PlaySe(kSeBack);
        // Shows the labels first; the fifth is hidden again below on the diary tab.
        CommonOnVisible();
        RemoveEndingButton();
        if (zukan) {
            for (engine::Sprite* icon : iconSprite) icon->setVisible(true);
            DeleteDetail();
        }
        backButton->setVisible(false);
        SetImage(pageBgSprite, zukanPageTexture[gm->GetPageType()]);
        // Evaluated after the entry was viewed, so its new mark does not return.
        SetRareTexture();
        isListHidden = false;
        isCreateNeetDetail = false;
        if (!zukan) {
            iconSprite[ENTRY_COUNT - 1]->setVisible(false);
            titleSprite[ENTRY_COUNT - 1]->setVisible(false);
        }
    }
    isPushBack = false;
    // The release must be over the same arrow the touch began on.
    if (pushArrow != PUSH_NONE_ARROW && IsInside(arrowSprite[pushArrow], kArrowFactor, kArrowFactor, point)) {
        if (zukan) {
            AddPage(true);
            RefreshEntries();
        } else {
            AddPage(false);
            SetDiaryTitle();
        }
        SetRareTexture();
    }
    pushArrow = PUSH_NONE_ARROW;
}

void CZukanWindow::PushTab(const engine::Vec2& point) {
    GameManager* gm = GameManager::GetInstance();
    if (pushTab == PUSH_NONE_TAB) return;
    const int old = gm->GetPageType();
    // Releasing elsewhere or on the tab already open changes nothing, but the recorded press is
    // still cleared below.
    if (IsInside(tabSprite[pushTab], 1.0f, 1.0f, point) && pushTab != old) {
        RemoveEndingButton();
        CommonOnVisible();
        PlaySe(kSeSelect);
        tabSprite[old]->setOpacity(kDimmed);
        // Must come before the calls below, since IsZukanTab and the refresh methods read the tab
        // from GameManager.
        gm->SetPageType(static_cast<GameManager::PAGE_TYPE>(pushTab));
        tabSprite[pushTab]->setOpacity(kBright);
        SetImage(pageBgSprite, zukanPageTexture[pushTab]);
        if (IsZukanTab()) {
            RefreshEntries();
            for (engine::Sprite* icon : iconSprite) icon->setVisible(true);
        } else {
            SetDiaryTitle();
            // Only a NEET page can be open as an object; an open diary is just a sprite, already
            // hidden by CommonOnVisible.
            if (isCreateNeetDetail) DeleteDetail();
        }
        selectSprite->setPosition(kSelectX, kSelectY[pushTab]);
        backButton->setVisible(false);
        SetTitlePosition();
        SetPageTexture();
        SetRareTexture();
        isListHidden = false;
        isCreateNeetDetail = false;
    }
    pushTab = PUSH_NONE_TAB;
}

// Opens the pressed entry when the release is still on it. Both tabs first set up their own
// content, then share the step that hides the list and shows the back button.
void CZukanWindow::PushDetailButton(const engine::Vec2& point) {
    GameManager* gm = GameManager::GetInstance();
    if (pushEntry == PUSH_NONE_ENTRY) return;
    // Label 0 shows exactly while the list does.
    if (IsInside(EntrySprite(pushEntry), 1.0f, 1.0f, point) && titleSprite[0]->isVisible()) {
        const bool zukan = IsZukanTab();
        if (zukan) {
            PlaySe(kSeSelect);
            SetImage(pageBgSprite, kDetailPage[0]);
            for (int i = 0; i < ENTRY_COUNT; ++i) {
                iconSprite[i]->setVisible(false);
                rareSprite[i]->setVisible(false);
                newSprite[i]->setVisible(false);
            }
            if (!isCreateNeetDetail) {
                // Page 3 with entry 2 gives type (3 - 1) * 5 + 2 = 12.
                neetDetail = new CNeetDetail((gm->GetZukanPage() - 1) * ENTRY_COUNT + pushEntry);
                isCreateNeetDetail = true;
            }
        } else {
            const int d = (gm->GetDiaryPage() - 1) * DIARY_ENTRY_COUNT + pushEntry;
            // A locked diary only plays a sound. Returning here keeps the list visible, because
            // nothing has been hidden yet.
            if (d >= gm->GetDiaryNum()) {
                PlaySe(kSeLocked);
                pushEntry = PUSH_NONE_ENTRY;
                return;
            }
            SetImage(pageBgSprite, kDetailPage[1]);
            diaryIndex = d;
            // The null test prevents a second button from replacing, and losing, the first.
            if (d == LAST_DIARY && endingButton == nullptr) {
                endingButton = CreateSprite("UI_zukan_Ending.png", 242.0f, 416.0f, 119);
                isEndingButton = true;
            }
            SetImage(diarySprite, DiaryTextre[d]);
            diarySprite->setVisible(true);
            // True records the diary as read, which removes its new mark and, once none are left
            // unread, the tab's badge.
            Store()->setBoolForKey(NewDiaryKey(d), true);
            Store()->flush();
            for (engine::Sprite* mark : newSprite) mark->setVisible(false);
            PlaySe(kSeSelect);
        }
        SetImage(backButton, kBackOff[zukan ? 0 : 1]);
        backButton->setVisible(true);
        isListHidden = true;
        // Hiding the labels also switches off entry touches, here and in OnTouchBegan.
        for (engine::Sprite* title : titleSprite) title->setVisible(false);
        pageNumSprite->setVisible(false);
        for (engine::Sprite* arrow : arrowSprite) arrow->setVisible(false);
    }
    pushEntry = PUSH_NONE_ENTRY;
}

void CZukanWindow::DeleteDetail() {
    if (neetDetail != nullptr) {
        // Sprites go first, because deleting the object does not take them out of the scene.
        neetDetail->RemoveSprite();
        delete neetDetail;
        neetDetail = nullptr;
    }
    isCreateNeetDetail = false;
}

void CZukanWindow::RemoveEndingButton() {
    if (endingButton == nullptr) return;
    Discard(endingButton);
    // Cleared together with the pointer, since Update rotates the button whenever this flag is
    // set.
    isEndingButton = false;
}

void CZukanWindow::RemoveSprite() {
    RemoveEndingButton();
    // Only the page's sprites are removed here; the object itself is freed by the destructor.
    if (isCreateNeetDetail) neetDetail->RemoveSprite();
    Discard(bgSprite);
    Discard(pageBgSprite);
    for (engine::Sprite*& tab : tabSprite) Discard(tab);
    for (engine::Sprite*& title : titleSprite) Discard(title);
    for (engine::Sprite*& icon : iconSprite) Discard(icon);
    Discard(diarySprite);
    for (engine::Sprite*& arrow : arrowSprite) Discard(arrow);
    Discard(pageNumSprite);
    Discard(backButton);
    for (engine::Sprite*& mark : rareSprite) Discard(mark);
    for (engine::Sprite*& mark : newSprite) Discard(mark);
    for (engine::Sprite*& badge : tabNewSprite) Discard(badge);
    Discard(selectSprite);
    // A window closed under its ending picture would leave it over the house with the menu
    // locked: it goes with the window.
    if (isEnding) {
        Discard(endingSprite);
        isEnding = false;
        // Cleared here because a closed window gets no further Update to do it.
        GameManager::GetInstance()->SetIsEndingSprite(false);
    }
}

namespace {

using Share = void (*)(std::string, std::string);
using ShareWithImage = void (*)(std::string, std::string, std::string);

// Common end of the sharing callbacks: picks text and link for the platform, then calls one of the
// two given functions. If the capture failed, text and link are shared without a picture.
void shareCaptured(bool succeed, const std::string& imagePath, Share share, ShareWithImage shareWithImage) {
    std::string message = lumo::Util::getPlatformCString("SNS_TEXT_IOS", "SNS_TEXT_ANDROID");
    std::string url = lumo::Util::getPlatformCString("STORE_URL_IOS", "STORE_URL_ANDROID");
    if (!succeed) {
        engine::log("CZukanWindow", "Capture screen failed.");
        share(message, url);
        return;
    }
    shareWithImage(message, url, imagePath);
    // The captured file is removed once the sharing call has returned, so it must not come
    // earlier.
    lumo::Util::removeFile(imagePath);
}

}  // namespace

// Like the callbacks below, it only chooses the pair of functions for its service: one for text
// alone, one with the picture.
void CZukanWindow::afterCapturedLine(bool succeed, const std::string& imagePath) {
    shareCaptured(succeed, imagePath, &lumo::Util::execLine, &lumo::Util::execLineWithImage);
}

void CZukanWindow::afterCapturedFacebook(bool succeed, const std::string& imagePath) {
    shareCaptured(succeed, imagePath, &lumo::Util::execFacebook, &lumo::Util::execFacebookWithImage);
}

void CZukanWindow::afterCapturedTwitter(bool succeed, const std::string& imagePath) {
    shareCaptured(succeed, imagePath, &lumo::Util::execTweet, &lumo::Util::execTweetWithImage);
    if (succeed) engine::log("CZukanWindow", "Tweet End");
}

void CZukanWindow::afterCapturedKakaotalk(bool succeed, const std::string& imagePath) {
    shareCaptured(succeed, imagePath, &lumo::Util::execKakaotalk, &lumo::Util::execKakaotalkWithImage);
}

void CZukanWindow::afterCapturedWeibo(bool succeed, const std::string& imagePath) {
    shareCaptured(succeed, imagePath, &lumo::Util::execWeibo, &lumo::Util::execWeiboWithImage);
}

void CZukanWindow::afterCapturedWechat(bool succeed, const std::string& imagePath) {
    shareCaptured(succeed, imagePath, &lumo::Util::execWechat, &lumo::Util::execWechatWithImage);
}
