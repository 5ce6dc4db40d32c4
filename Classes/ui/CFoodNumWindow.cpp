/*
 * Lets the player choose how much of one food to serve, shows its duration and total price, and
 * buys it. The quantity and the money live in GameManager, so each helper reads them afresh and
 * the sprites are only a view that is redrawn after a button is released. Update dims the buttons
 * that cannot be used, and the touch handlers read that opacity to accept or refuse a press. A
 * press is remembered in touchButton from began to ended, and the action runs on release. Buying
 * or cancelling only raises flags; the sprites go when RemoveSprite is called.
 */
#include "ui/CFoodNumWindow.h"

#include "actors/BalanceTables.h"
#include "actors/CMother.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Sprite.h"
#include "state/GameManager.h"
#include "state/SeName.h"
#include "ui/CUI.h"

namespace {

// Two digit pictures per quantity: 15 and 30 minutes, then 1, 4 and 8 hours.
constexpr const char* timeNumTexture[10] = {
    "UI_common_wh01.png", "UI_common_wh05.png", "UI_common_wh03.png", "UI_common_wh00.png",
    "UI_common_wh00.png", "UI_common_wh01.png", "UI_common_wh00.png", "UI_common_wh04.png",
    "UI_common_wh00.png", "UI_common_wh08.png",
};
// Seconds the food is served, by quantity − 1.
constexpr const char* kMinutesImage = "UI_esa_tab_explanation07.png";
constexpr const char* kHoursImage = "UI_esa_tab_explanation08.png";
// The last quantity shown in minutes.
constexpr int kLastMinutes = 2;
// Tied to the clamp in AddFoodSelectNum and to the five digit pairs of timeNumTexture.
constexpr int kMaxQuantity = 5;
constexpr const char* kSlotOutOfReach = "UI_esa_tab_icon_off.png";

struct ButtonImages {
    const char* off;
    const char* on;
};
// By CFoodNumWindow::BUTTON.
constexpr ButtonImages kButtonImages[4] = {
    {"UI_esa_tab_button02_off.png", "UI_esa_tab_button02_on.png"},
    {"UI_esa_tab_button01_off.png", "UI_esa_tab_button01_on.png"},
    {"UI_common_tab_button_off.png", "UI_common_tab_button_on.png"},
    {"UI_esa_tab_button03_off.png", "UI_esa_tab_button03_on.png"},
};
// Hit-rectangle factors by CFoodNumWindow::BUTTON: the small plus and minus are easier to hit.
constexpr float kButtonFactor[4] = {1.2f, 1.2f, 1.0f, 1.0f};

constexpr int kSeSelect = 0;   // "SYS_001.mp3"
constexpr int kSeCancel = 1;   // "SYS_002.mp3"
// The index is not the file number minus one here: seName leaves out files 15, 16 and 18, so file
// 22 sits at 18.
constexpr int kSeBuy = 18;     // "SYS_022.mp3"
constexpr int kSeDenied = 19;  // "SYS_023.mp3"

constexpr int kEnabled = 255;
constexpr int kDimmed = 178;
constexpr float kButtonRowY = 626.0f;

void PlaySe(int index) {
    engine::AudioEngine::getInstance()->playEffect(seName[index]);
}

}  // namespace

CFoodNumWindow::CFoodNumWindow(CFoodWindow::BUTTON_TYPE type) : food(type) {
    GameManager* gm = GameManager::GetInstance();
    // Offer no more than the player can pay for.
    if (!CanPay(Quantity())) {
        // Steps down to the largest affordable quantity: at a unit price of 100 with 250 in hand,
        // 4 and 3 fail and 2 is kept. It stops at 1 even when that is too dear, and the buy button
        // is then dimmed.
        int q = kMaxQuantity - 1;
        while (q > 1 && !CanPay(q)) --q;
        gm->SetFoodSelectNum(food, q);
    }

    panelSprite = CreateSprite("UI_common_TabBG02.png", 374.0f, 603.5f, 90);
    nameSprite = CreateSprite(foodNameWindowTexture[food], 372.0f, 798.0f, 91);
    captionSprite = CreateSprite("UI_esa_tab_explanation06.png", 372.0f, 558.0f, 91);
    plusSprite = CreateSprite(kButtonImages[BUTTON_PLUS].off, 560.0f, kButtonRowY, 100);
    minusSprite = CreateSprite(kButtonImages[BUTTON_MINUS].off, 170.0f, kButtonRowY, 100);
    cancelSprite = CreateSprite(kButtonImages[BUTTON_CANCEL].off, 504.0f, 365.0f, 100);
    buySprite = CreateSprite(kButtonImages[BUTTON_BUY].off, 371.0f, 448.0f, 100);
    for (int i = 0; i < SLOT_COUNT; ++i)
        slotSprite[i] =
            CreateSprite(kSlotOutOfReach, 250.0f + 60.0f * static_cast<float>(i), kButtonRowY, 100);
    for (int j = 0; j < 2; ++j)
        timeSprite[j] = CreateSprite(timeNumTexture[0], 495.0f + 21.0f * static_cast<float>(j), 563.0f, 100);
    unitSprite = CreateSprite(kMinutesImage, 555.0f, 564.0f, 100);
    for (int k = 0; k < PRICE_DIGITS; ++k)
        priceSprite[k] = CreateSprite(NumTexture_wh[0], 488.0f + 21.0f * static_cast<float>(k), 514.0f, 100);
    selectSprite =
        CreateSprite("UI_common_list_selected.png", 59.0f, 834.0f - 115.0f * static_cast<float>(food), 91);

    // The slot, digit and unit sprites were created with placeholder pictures; these calls need
    // them all to exist and give them their real ones.
    SetSlotImages();
    SetDuration();
    SetNeedMoney();
}

int CFoodNumWindow::Quantity() const {
    return GameManager::GetInstance()->GetFoodSelectNum(food);
}

int CFoodNumWindow::UnitPrice() const {
    return foodUnitPrice[food];
}

bool CFoodNumWindow::CanPay(int quantity) const {
    return GameManager::GetInstance()->GetMoney() >= UnitPrice() * quantity;
}

// Anything but the first three values yields the buy sprite, so callers must rule out BUTTON_NONE
// first.
engine::Sprite* CFoodNumWindow::ButtonSprite(int button) const {
    switch (button) {
        case BUTTON_PLUS:
            return plusSprite;
        case BUTTON_MINUS:
            return minusSprite;
        case BUTTON_CANCEL:
            return cancelSprite;
        default:
            return buySprite;
    }
}

bool CFoodNumWindow::IsInsideButton(int button, const engine::Vec2& point) const {
    return IsInside(ButtonSprite(button), kButtonFactor[button], kButtonFactor[button], point);
}

void CFoodNumWindow::ShowReleased(int button) {
    SetImage(ButtonSprite(button), kButtonImages[button].off);
}

// Being out of reach wins over being chosen. At a unit price of 100 with 350 in hand and quantity
// 2, the first two slots are lit, the third is unlit and later ones show the out-of-reach picture.
void CFoodNumWindow::SetSlotImages() {
    const int q = Quantity();
    for (int i = 0; i < SLOT_COUNT; ++i) {
        const char* image = foodNumTextureOn[food];
        if (!CanPay(i + 1)) {
            image = kSlotOutOfReach;
        } else if (q < i + 1) {
            image = foodNumTextureOff[i];
        }
        SetImage(slotSprite[i], image);
    }
}

void CFoodNumWindow::SetDuration() {
    const int q = Quantity();
    for (int j = 0; j < 2; ++j) {
        // Quantity 2 reads entries 2 and 3, giving "30"; quantity 4 reads 6 and 7, a leading zero
        // and "4".
        SetImage(timeSprite[j], timeNumTexture[2 * (q - 1) + j]);
        // Shown again first, because an earlier choice in hours may have hidden the leading digit.
        timeSprite[j]->setVisible(true);
    }
    if (q <= kLastMinutes) {
        SetImage(unitSprite, kMinutesImage);
    } else {
        // Whole hours need one digit.
        SetImage(unitSprite, kHoursImage);
        timeSprite[0]->setVisible(false);
    }
}

void CFoodNumWindow::SetNeedMoney() {
    CUI::ShowNumber(priceSprite, PRICE_DIGITS, UnitPrice() * Quantity(), NumTexture_wh);
}

// The opacity is also the enabled state: OnTouchBegan accepts a press only at exactly kEnabled, so
// any other value set here disables the button.
void CFoodNumWindow::Update(float /*dt*/) {
    const int q = Quantity();
    minusSprite->setOpacity(q == 1 ? kDimmed : kEnabled);
    plusSprite->setOpacity(q < kMaxQuantity && CanPay(q + 1) ? kEnabled : kDimmed);
    buySprite->setOpacity(CanPay(q) ? kEnabled : kDimmed);
    cancelSprite->setOpacity(kEnabled);
}

void CFoodNumWindow::OnTouchBegan(const engine::Vec2& point) {
    // There is no break, so where rectangles overlap the later button wins.
    for (int button = BUTTON_PLUS; button <= BUTTON_BUY; ++button)
        if (IsInsideButton(button, point)) touchButton = button;
    if (touchButton == BUTTON_NONE) return;
    engine::Sprite* sprite = ButtonSprite(touchButton);
    if (sprite->getOpacity() == kEnabled) {
        SetImage(sprite, kButtonImages[touchButton].on);
    } else {
        // Only plus, minus and buy are ever dimmed.
        PlaySe(kSeDenied);
        // Forgetting the button makes the moved and ended handlers ignore the rest of this touch.
        touchButton = BUTTON_NONE;
    }
}

// Only the picture is released: touchButton stays set, so sliding back and lifting inside still
// triggers the button.
void CFoodNumWindow::OnTouchMoved(const engine::Vec2& point) {
    if (touchButton != BUTTON_NONE && !IsInsideButton(touchButton, point)) ShowReleased(touchButton);
}

void CFoodNumWindow::OnTouchEnded(const engine::Vec2& point) {
    if (touchButton == BUTTON_NONE) return;
    if (!IsInsideButton(touchButton, point)) {
        ShowReleased(touchButton);
        touchButton = BUTTON_NONE;
        return;
    }
    GameManager* gm = GameManager::GetInstance();
    switch (touchButton) {
        case BUTTON_PLUS:
            // Affordability is tested again on release, since the opacity was only checked when
            // the press began.
            if (CanPay(Quantity() + 1)) {
                gm->AddFoodSelectNum(food, 1);
                PlaySe(kSeSelect);
            }
            break;
        case BUTTON_MINUS:
            gm->AddFoodSelectNum(food, -1);
            PlaySe(kSeSelect);
            break;
        case BUTTON_CANCEL:
            isCanDelete = true;
            PlaySe(kSeCancel);
            break;
        default:
            if (CanPay(Quantity())) {
                Purchase();
            } else {
                PlaySe(kSeDenied);
            }
            break;
    }
    // Runs for each button, after its action, because a changed quantity or a payment alters the
    // slots, duration and price. touchButton is cleared last, as ShowReleased still needs it.
    ShowReleased(touchButton);
    SetDuration();
    SetSlotImages();
    SetNeedMoney();
    touchButton = BUTTON_NONE;
}

// The caller must have checked CanPay: AddMoney has no lower bound, so the balance could otherwise
// go negative.
void CFoodNumWindow::Purchase() {
    GameManager* gm = GameManager::GetInstance();
    const int q = Quantity();
    if (CMother* mother = gm->GetMotherData()) mother->SetFoodNotice();
    PlaySe(kSeBuy);
    gm->AddMoney(-UnitPrice() * q);
    // The cast relies on the window's food values having the same order as FOOD_TYPE.
    gm->SetNowSelectFood(static_cast<GameManager::FOOD_TYPE>(food));
    // A purchase replaces whatever was served: the new food's time starts now.
    gm->SetCanCreateNeet(true);
    // Start time, count and length describe one arrival window and must change together: the
    // offline arrival code adds start and length to find its end, so a stale one would misplace
    // it.
    gm->SetCreateStartTime();
    gm->ResetCreateNeetCount();
    gm->SetCreateTimeMax(BalanceTablesInForce().foodDuration[q - 1]);
    isCanDelete = true;
    isSettle = true;
    gm->SetWhiteMoney(true);
}

// Covers each sprite the constructor creates; one added there needs a line here too. The loops use
// references, so Discard is given the array elements themselves.
void CFoodNumWindow::RemoveSprite() {
    Discard(panelSprite);
    Discard(nameSprite);
    Discard(captionSprite);
    Discard(plusSprite);
    Discard(minusSprite);
    Discard(cancelSprite);
    Discard(buySprite);
    for (engine::Sprite*& slot : slotSprite) Discard(slot);
    for (engine::Sprite*& digit : timeSprite) Discard(digit);
    Discard(unitSprite);
    for (engine::Sprite*& digit : priceSprite) Discard(digit);
    Discard(selectSprite);
}
