/*
 * Shows the detail page of one neet type: name, picture, texts, rarity stars and defeat count. The
 * constructor reads the stored count to choose between the full page and a silhouette with a food
 * hint, and sets the type's key in the store once it has been met. Update then animates the
 * picture and, while isReaction is set, lets TouchMove shift or turn it. OnTouchEnded starts such
 * a reaction with a random kind; Update ends it after two seconds and puts the picture back in
 * place on the following frame.
 */
#include "zukan/CNeetDetail.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "actors/NeetTables.h"
#include "engine/core/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "state/GameManager.h"
#include "ui/CUI.h"

namespace {

constexpr float kDrawOrder = 100.0f;
constexpr engine::Vec2 kIconHome{475.0f, 728.0f};
constexpr float kIconScale = 1.2f;
constexpr const char* kStarOn = "UI_weapon_star01.png";
constexpr const char* kStarOff = "UI_weapon_star02.png";
constexpr float kDigitX[CNeetDetail::DIGIT_COUNT] = {191.0f, 212.0f, 233.0f};
constexpr float kDigitY = 737.0f;

// Seconds per animation frame, and how long a tap reaction lasts.
constexpr float kFrameTime = 0.3f;
constexpr float kReactionTime = 2.0f;
// The hop: starting speed and fall, in points per second.
constexpr float kHopSpeed = 100.0f;
// With this fall a hop peaks after 100 / 200 = 0.5 s, about 25 points up.
constexpr float kHopGravity = 200.0f;

// Keys count from 1 while types count from 0: type 0 uses isNewZukan1.
std::string NewZukanKey(int type) {
    return "isNewZukan" + std::to_string(type + 1);
}

}  // namespace

CNeetDetail::CNeetDetail(int type) : neetType(type) {
    GameManager* gm = GameManager::GetInstance();
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    // A save is outside input: a negative count shows as none rather than index the digits.
    const int n = std::max(DefeatCount(), 0);
    const bool met = n >= 1;

    nameSprite = CreateSprite(met ? neetDetailName[type] : kUnmetNeetName, 280.0f, 833.0f, kDrawOrder);
    if (met) {
        // Written only for a type already met, so opening a silhouette leaves the store as it was.
        store->setBoolForKey(NewZukanKey(type).c_str(), true);
        store->flush();
    }

    // Each type has four consecutive pictures, so type 2 starts at index 8.
    iconSprite = CreateSprite(neetTextre[type * 4].c_str(), kIconHome.x, kIconHome.y, kDrawOrder);
    iconSprite->setScale(kIconScale);
    const char* text = neetDetailText[type];
    const char* comment = motherDetailText[type];
    if (!met) {
        iconSprite->setColor(kSilhouetteColor);
        text = kUnmetNeetText;
        int foods[FOOD_KIND_COUNT];
        int count = 0;
        // Gathers the indices of the liked foods: foods 1 and 3 give {1, 3} and a count of 2, so
        // the draw below picks entry 0 or 1. A type that likes none or all of them gets the
        // general hint, which also keeps the draw from running on an empty list.
        for (int f = 0; f < FOOD_KIND_COUNT; ++f)
            if (neetCreateParam[type].food[f]) foods[count++] = f;
        // A fresh draw at each opening, so a type liked by two foods shows either hint.
        comment = count > 0 && count < FOOD_KIND_COUNT ? motherHintText[foods[gm->GetRandom(0, count - 1)]]
                                                       : kAnyFoodHint;
    }
    textSprite = CreateSprite(text, 380.0f, 537.0f, kDrawOrder);
    commentSprite = CreateSprite(comment, 432.0f, 468.0f, kDrawOrder);

    for (int i = 0; i < STAR_COUNT; ++i)
        rareMarkSprite[i] = CreateSprite(i < neetParam[type].rare ? kStarOn : kStarOff,
                                         181.0f + 33.0f * static_cast<float>(i), 636.0f, kDrawOrder);

    // Counts of 1000 and more show their last three digits.
    const int digits[DIGIT_COUNT] = {(n / 100) % 10, (n / 10) % 10, n % 10};
    // A count of 42 shows two digits and hides the leading 0, and 0 still shows a single 0. For
    // 1005 the digits are 0, 0, 5 and all three are shown, so it reads 005.
    const int shown = n < 10 ? 1 : n < 100 ? 2 : 3;
    for (int i = 0; i < DIGIT_COUNT; ++i) {
        numSprite[i] = CreateSprite(NumTexture[0], kDigitX[i], kDigitY, kDrawOrder);
        SetImage(numSprite[i], NumTexture[digits[i]]);
        numSprite[i]->setVisible(i >= DIGIT_COUNT - shown);
    }
}

int CNeetDetail::DefeatCount() const {
    return engine::SettingsStore::getInstance()->getIntegerForKey(NeetDefeatKey(neetType));
}

void CNeetDetail::Update(float dt) {
    if (DefeatCount() >= 1) {
        // At 1.0 s the frame is 3, and at 1.3 s it has wrapped to 0. A type not yet met skips this
        // and keeps its first picture.
        const int frame = static_cast<int>(animTime / kFrameTime) % 4;
        SetImage(iconSprite, neetTextre[neetType * 4 + frame].c_str());
    }
    if (!isReaction) {
        // Runs on every frame without a reaction, so one that ends in mid-hop or mid-swing leaves
        // the icon upright in its place, and the next starts from rest.
        iconSprite->setPosition(kIconHome);
        iconSprite->setRotation(0.0f);
        isJump = false;
        jumpVelocity = engine::Vec2();
        swingTime = 0.0f;
    } else {
        TouchMove(dt);
        reactionTime += dt;
        if (reactionTime > kReactionTime) {
            reactionTime = 0.0f;
            isReaction = false;
        }
    }
    animTime += dt;
}

void CNeetDetail::OnTouchBegan(const engine::Vec2& /*point*/) {}

void CNeetDetail::OnTouchMoved(const engine::Vec2& /*point*/) {}

void CNeetDetail::OnTouchEnded(const engine::Vec2& point) {
    // A silhouette does not react.
    if (DefeatCount() < 1 || !IsInside(iconSprite, 1.0f, 1.0f, point)) return;
    isReaction = true;
    // Restarts the kind; the two seconds keep running.
    switch (GameManager::GetInstance()->GetRandom(0, 2)) {
        case 1:
            reactionType = WAIT_MOVE_SHAKE;
            break;
        case 2:
            reactionType = WAIT_MOVE_SWING;
            break;
        default:
            reactionType = WAIT_MOVE_JUMP;
            break;
    }
}

void CNeetDetail::TouchMove(float dt) {
    engine::Vec2 pos = iconSprite->getPosition();
    switch (reactionType) {
        case WAIT_MOVE_SHAKE:
            // A new offset of -3 to 3 points is drawn on every third call. In between, the
            // position read above is written back unchanged.
            if (shakeCount % 3 == 0)
                pos = {kIconHome.x + static_cast<float>(GameManager::GetInstance()->GetRandom(-3, 3)),
                       kIconHome.y};
            ++shakeCount;
            break;
        case WAIT_MOVE_SWING: {
            // The angle runs between -5.5 and 6.5, and one full swing takes about 1.05 s (2 pi /
            // 6).
            float r = 0.5f - std::sin(swingTime * 6.0f) * 6.0f;
            if (swingTime > 3.0f && std::abs(r) < 0.01f) {
                swingTime = 0.0f;
                r = 0.0f;
            }
            iconSprite->setRotation(r);
            swingTime += dt;
            break;
        }
        case WAIT_MOVE_JUMP:
            if (isJump) {
                // Speed first, then position: with dt at 0.1 the first step lowers the speed from
                // 100 to 80 and lifts the icon by 8 points.
                jumpVelocity.y -= kHopGravity * dt;
                pos.y += jumpVelocity.y * dt;
                // A step can overshoot the starting height, so the icon is set back exactly onto
                // it.
                if (pos.y < kIconHome.y) {
                    isJump = false;
                    jumpVelocity.y = 0.0f;
                    pos.y = kIconHome.y;
                }
            } else {
                // One hop takes a second, and the next starts on the frame after it lands.
                jumpVelocity.y = kHopSpeed;
                isJump = true;
            }
            break;
        default:
            break;
    }
    iconSprite->setPosition(pos);
}

// Update uses iconSprite without a null test, so it must not be called after this.
void CNeetDetail::RemoveSprite() {
    Discard(nameSprite);
    Discard(iconSprite);
    Discard(textSprite);
    Discard(commentSprite);
    for (engine::Sprite*& digit : numSprite) Discard(digit);
    for (engine::Sprite*& star : rareMarkSprite) Discard(star);
}
