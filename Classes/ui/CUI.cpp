#include "ui/CUI.h"

#include <algorithm>

#include "actors/BalanceTables.h"
#include "engine/core/Sprite.h"
#include "state/GameManager.h"

namespace {

constexpr int kMoneyDigits = 6;
constexpr int kLevelDigits = 2;
constexpr int kExpDigits = 4;
constexpr int kMaxLevel = 99;
// Experience needed per level: level × 5.

constexpr float kRowY = 1009.0f;
constexpr float kExpDigitScale = 0.9f;
// The gauge pictures are two units wide: scaling by 146 gives the full 292, and moving the
// centre with the scale keeps the left edge at x = 30.
constexpr float kGaugeLeft = 30.0f;
constexpr float kGaugeHalfScale = 146.0f;
constexpr float kTimeGaugeX = 31.0f;
constexpr float kTimeGaugeY = 904.0f;

// Money inside a window's header (black) or in the HUD (white).
constexpr float kBlackMoneyX = 488.0f;
constexpr float kBlackMoneyY = 932.0f;
constexpr float kWhiteMoneyX = 517.0f;
constexpr float kWhiteMoneyY = 994.0f;
constexpr float kMoneyStep = 21.0f;

void SetImage(engine::Sprite* sprite, const char* name) {
    if (sprite->getPictureName() != name) sprite->setTexture(name);
}

engine::Sprite* AddSprite(const char* name, float x, float y, float drawOrder) {
    return GameManager::GetInstance()->AddMainSceneSprite(name, x, y, drawOrder);
}

// Stretches a gauge to the share p of its full length from its left edge.
void SetGauge(engine::Sprite* gauge, float p) {
    gauge->setScale(kGaugeHalfScale * p, 1.0f);
    gauge->setPosition(kGaugeLeft + kGaugeHalfScale * p, gauge->getPositionY());
}

}  // namespace

CUI::CUI() {
    for (int i = 0; i < kMoneyDigits; ++i)
        uiSprite[MONEY_DIGIT + i] = AddSprite(NumTexture[0], 0.0f, 0.0f, 62);
    uiSprite[HUD_BAR] = AddSprite("UI_common_BG02.png", 320.0f, 1026.0f, 41);
    for (int i = 0; i < kLevelDigits; ++i)
        uiSprite[LEVEL_DIGIT + i] =
            AddSprite(NumTexture_wh[0], 90.0f + 22.0f * static_cast<float>(i), kRowY, 42);
    for (int i = 0; i < kExpDigits; ++i) {
        engine::Sprite* digit =
            AddSprite(NumTexture_wh[0], 264.0f + 19.0f * static_cast<float>(i), kRowY, 42);
        digit->setScale(kExpDigitScale);
        uiSprite[NEED_EXP_DIGIT + i] = digit;
    }
    uiSprite[EXP_SEPARATOR] = AddSprite("UI_common_wh10.png", 245.0f, kRowY, 42);
    for (int i = 0; i < kExpDigits; ++i) {
        engine::Sprite* digit =
            AddSprite(NumTexture_wh[0], 169.0f + 19.0f * static_cast<float>(i), kRowY, 42);
        digit->setScale(kExpDigitScale);
        uiSprite[NOW_EXP_DIGIT + i] = digit;
    }
    // Every texture is drawn with nearest-neighbour filtering by the engine, so the stretched
    // gauges and the food icon need no setting of their own.
    uiSprite[EXP_GAUGE] = AddSprite("UI_graph_EXP.png", 31.0f, 980.0f, 42);
    uiSprite[TIME_GAUGE] = AddSprite("UI_graph_TIME.png", kTimeGaugeX, kTimeGaugeY, 42);
    GameManager* gm = GameManager::GetInstance();
    uiSprite[FOOD_ICON] = AddSprite(foodNumTextureOn[gm->GetNowSelectFood()], 298.5f, 942.0f, 42);
    if (!gm->GetCanCreateNeet()) uiSprite[FOOD_ICON]->setVisible(false);
    Update(0.0f);
}

float CUI::GetGraphProgress(float value, float max) {
    const float p = value / max;
    return p > 1.0f ? 1.0f : p;
}

void CUI::Update(float /*dt*/) {
    GameManager* gm = GameManager::GetInstance();
    const int level = gm->GetSocialReturnLevel();

    SetImage(uiSprite[FOOD_ICON], foodNumTextureOn[gm->GetNowSelectFood()]);
    uiSprite[FOOD_ICON]->setVisible(gm->GetCanCreateNeet());

    if (level >= kMaxLevel) {
        uiSprite[EXP_GAUGE]->setScale(0.0f);
    } else {
        SetGauge(uiSprite[EXP_GAUGE],
                 GetGraphProgress(static_cast<float>(gm->GetExp()),
                                  static_cast<float>(BalanceTablesInForce().levelUpExp[level])));
    }

    engine::Sprite* timeGauge = uiSprite[TIME_GAUGE];
    if (gm->GetCanCreateNeet()) {
        const int max = gm->GetCreateTimeMax();
        const float left =
            GetGraphProgress(static_cast<float>(max - gm->GetCreateElapsedTime()), static_cast<float>(max));
        // The spawner closes the window once its time is over; until it has, an overdue food
        // shows an empty gauge rather than one flipped to the left.
        SetGauge(timeGauge, std::max(left, 0.0f));
    } else {
        timeGauge->setPosition(kTimeGaugeX, kTimeGaugeY);
        timeGauge->setScale(0.0f);
    }

    UpdateLv();
    UpdateMoney();

    if (level >= kMaxLevel) {
        uiSprite[EXP_SEPARATOR]->setVisible(false);
        for (int i = 0; i < kExpDigits; ++i) {
            uiSprite[NOW_EXP_DIGIT + i]->setVisible(false);
            uiSprite[NEED_EXP_DIGIT + i]->setVisible(false);
        }
        // Hidden here: shown again, they are drawn again.
        shownNowExp = shownNeedExp = Shown{};
    } else {
        UpdateNowExp();
        UpdateNeedExp();
    }
}

void CUI::UpdateNowExp() {
    ShowChanged(shownNowExp, &uiSprite[NOW_EXP_DIGIT], kExpDigits, GameManager::GetInstance()->GetExp(),
                NumTexture_wh);
}

void CUI::UpdateNeedExp() {
    const int need = BalanceTablesInForce().levelUpExp[GameManager::GetInstance()->GetSocialReturnLevel()];
    ShowChanged(shownNeedExp, &uiSprite[NEED_EXP_DIGIT], kExpDigits, need, NumTexture_wh);
}

void CUI::UpdateLv() {
    ShowChanged(shownLevel, &uiSprite[LEVEL_DIGIT], kLevelDigits,
                GameManager::GetInstance()->GetSocialReturnLevel(), NumTexture_wh);
}

void CUI::UpdateMoney() {
    GameManager* gm = GameManager::GetInstance();
    const bool white = gm->GetIsWhiteMoney();
    const float x = white ? kWhiteMoneyX : kBlackMoneyX;
    const float y = white ? kWhiteMoneyY : kBlackMoneyY;
    for (int i = 0; i < kMoneyDigits; ++i)
        uiSprite[MONEY_DIGIT + i]->setPosition(x + kMoneyStep * static_cast<float>(i), y);
    ShowChanged(shownMoney, &uiSprite[MONEY_DIGIT], kMoneyDigits, gm->GetMoney(),
                white ? NumTexture_wh : NumTexture);
}

void CUI::ShowChanged(Shown& last, engine::Sprite* const* digits, int count, int n,
                      const char* const* images) {
    if (last.valid && last.n == n && last.images == images) return;
    ShowNumber(digits, count, n, images);
    last = Shown{true, n, images};
}

void CUI::ShowNumber(engine::Sprite* const* digits, int count, int n, const char* const* images) {
    int shown = 1;
    for (int limit = 9; shown < count && n > limit; limit = limit * 10 + 9) ++shown;
    int rest = n;
    for (int i = count - 1; i >= 0; --i) {
        SetImage(digits[i], images[rest % 10]);
        digits[i]->setVisible(i >= count - shown);
        rest /= 10;
    }
}
