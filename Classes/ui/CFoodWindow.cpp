/*
 * Shows the five foods as a list and opens a quantity panel for the one tapped. A touch goes to
 * the open panel first and then to the list, where rows respond only without a panel and tabs only
 * with one. A finished panel raises flags that Update reads before deleting it, while a tap on
 * another food's tab replaces the panel at once. OpenNumWindow and DeleteNumWindow change
 * numWindow and isNumWindow together, so at most one panel is open.
 */
#include "ui/CFoodWindow.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Sprite.h"
#include "state/SeName.h"
#include "ui/CFoodNumWindow.h"

namespace {

constexpr int kSeSelect = 0;  // "SYS_001.mp3"
constexpr int kDimmed = 178;
constexpr int kBright = 255;
constexpr float kListX = 320.0f;
constexpr float kTabX = 65.5f;

float RowY(int i) {
    return 833.0f - 115.0f * static_cast<float>(i);
}

}  // namespace

CFoodWindow::CFoodWindow() {
    bgSprite = CreateSprite("UI_common_BG01.png", 321.0f, 568.0f, 60);
    titleSprite = CreateSprite("UI_esa_title.png", 57.0f, 933.0f, 61);
    for (int i = 0; i < ROW_COUNT; ++i) {
        rowSprite[i] = CreateSprite(foodTexture[i], kListX, RowY(i), 80);
        tabSprite[i] = CreateSprite(foodTabIconTexture[i], kTabX, RowY(i), 90);
        tabSprite[i]->setVisible(false);
    }
    // The HUD's money digits stand to its right while the window is open.
    soulSprite = CreateSprite("UI_common_icon_spirit.png", 454.0f, 932.0f, 100);
}

CFoodWindow::~CFoodWindow() {
    delete numWindow;
}

void CFoodWindow::Update(float dt) {
    if (!isNumWindow) return;
    numWindow->Update(dt);
    if (!numWindow->GetIsCanDelete()) return;
    // Cancelled: back to the list. Bought: the menu bar closes this window in the same frame.
    if (numWindow->GetIsSettle()) isCanDelete = true;
    // The purchase flag has to be read before this call, which deletes the panel. The call leaves
    // the tabs alone, so they are hidden separately.
    DeleteNumWindow();
    for (engine::Sprite* tab : tabSprite) tab->setVisible(false);
}

void CFoodWindow::OnTouchBegan(const engine::Vec2& point) {
    if (isNumWindow) numWindow->OnTouchBegan(point);
    if (!isNumWindow) {
        for (int i = 0; i < ROW_COUNT; ++i)
            if (IsInside(rowSprite[i], 2.0f, 1.0f, point)) touchButton = BUTTON_ROW + i;
    } else {
        // Hidden tabs count too: a tab spans the left end of its row.
        for (int i = 0; i < ROW_COUNT; ++i)
            if (IsInside(tabSprite[i], 1.0f, 1.0f, point)) touchButton = BUTTON_TAB + i;
    }
}

void CFoodWindow::OnTouchMoved(const engine::Vec2& point) {
    if (isNumWindow) numWindow->OnTouchMoved(point);
}

void CFoodWindow::OnTouchEnded(const engine::Vec2& point) {
    if (isNumWindow) numWindow->OnTouchEnded(point);
    OnTouchEndedFood(point);
    // Cleared here so that the early returns in OnTouchEndedFood drop the press too.
    touchButton = BUTTON_NONE;
}

// A release counts only on the row or tab where the press began. Food 3 has row code 3 and tab
// code 9; pressing the tab already selected changes nothing.
void CFoodWindow::OnTouchEndedFood(const engine::Vec2& point) {
    if (touchButton >= BUTTON_ROW && touchButton < BUTTON_ROW + ROW_COUNT && !isNumWindow) {
        const int food = touchButton - BUTTON_ROW;
        if (!IsInside(rowSprite[food], 2.0f, 1.0f, point)) return;
        selectTab = BUTTON_TAB + food;
        engine::AudioEngine::getInstance()->playEffect(seName[kSeSelect]);
        tabSprite[food]->setVisible(true);
        SetRowOpacities(food);
        OpenNumWindow(food);
    } else if (touchButton >= BUTTON_TAB && touchButton < BUTTON_TAB + ROW_COUNT && isNumWindow &&
               touchButton != selectTab) {
        const int food = touchButton - BUTTON_TAB;
        if (!IsInside(tabSprite[food], 1.0f, 1.0f, point)) return;
        engine::AudioEngine::getInstance()->playEffect(seName[kSeSelect]);
        selectTab = touchButton;
        // The old panel goes first because OpenNumWindow overwrites the pointer. Deleting it also
        // brightens all rows, so the dimming has to come afterwards.
        DeleteNumWindow();
        OpenNumWindow(food);
        for (engine::Sprite* tab : tabSprite) tab->setVisible(false);
        tabSprite[food]->setVisible(true);
        SetRowOpacities(food);
    }
}

void CFoodWindow::OpenNumWindow(int food) {
    numWindow = new CFoodNumWindow(static_cast<BUTTON_TYPE>(food));
    isNumWindow = true;
}

void CFoodWindow::SetRowOpacities(int bright) {
    for (int i = 0; i < ROW_COUNT; ++i) rowSprite[i]->setOpacity(i == bright ? kBright : kDimmed);
}

void CFoodWindow::DeleteNumWindow() {
    if (numWindow == nullptr) return;
    isNumWindow = false;
    // Must come before the delete, while the panel still holds its sprite pointers.
    numWindow->RemoveSprite();
    delete numWindow;
    numWindow = nullptr;
    for (engine::Sprite* row : rowSprite) row->setOpacity(kBright);
}

// Close an open panel with DeleteNumWindow before this, since that call still sets the opacity of
// the rows discarded here.
void CFoodWindow::RemoveSprite() {
    Discard(bgSprite);
    Discard(titleSprite);
    Discard(soulSprite);
    for (int i = 0; i < ROW_COUNT; ++i) {
        Discard(rowSprite[i]);
        Discard(tabSprite[i]);
    }
}
