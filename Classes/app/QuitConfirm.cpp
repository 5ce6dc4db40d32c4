/*
 * Shows, answers and removes the quit panel through sprite pointers that the calling scene keeps.
 * They are passed by reference, so bg doubles as the "shown" flag: the key handler fills all
 * three, and removal sets them back to null so that a later key can show the panel again.
 */
#include "app/QuitConfirm.h"

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "offer/Qivmanager.h"
#include "state/GameManager.h"

namespace {

engine::Sprite* AddSprite(engine::Node* layer, const char* name, float x, float y, float z) {
    engine::Sprite* sprite = engine::Sprite::create(name);
    sprite->setPosition(x, y);
    sprite->setGlobalZOrder(z);
    layer->addChild(sprite);
    return sprite;
}

}  // namespace

void QuitKeyReleased(engine::Node* layer, engine::Sprite*& bg, engine::Sprite*& yes, engine::Sprite*& no) {
    Qivmanager* qiv = Qivmanager::getInstance();
    if (!qiv->ownQuitDialog) {
        qiv->QivManagerCallJni("Quit");
        return;
    }
    if (bg != nullptr) return;
    // Centred in the 640 by 1136 design area, with the buttons 120 to either side of x 320 and
    // drawn above the panel (125 over 120).
    bg = AddSprite(layer, "QivESC.png", 320.0f, 568.0f, 120.0f);
    yes = AddSprite(layer, "UI_android_button_yes.png", 200.0f, 298.0f, 125.0f);
    no = AddSprite(layer, "UI_android_button_no.png", 440.0f, 298.0f, 125.0f);
}

void QuitConfirmTouched(const engine::Vec2& point, engine::Sprite*& bg, engine::Sprite*& yes,
                        engine::Sprite*& no) {
    GameManager* gm = GameManager::GetInstance();
    // Both buttons must exist here, so a caller tests bg first.
    if (gm->GetSpriteRect(yes, 1.0f, 1.0f).containsPoint(point)) {
        engine::Application::getInstance()->applicationDidEnterBackground();
        engine::Director::getInstance()->end();
    } else if (gm->GetSpriteRect(no, 1.0f, 1.0f).containsPoint(point)) {
        RemoveQuitConfirm(bg, yes, no);
    }
}

void RemoveQuitConfirm(engine::Sprite*& bg, engine::Sprite*& yes, engine::Sprite*& no) {
    for (engine::Sprite* s : {bg, yes, no})
        if (s != nullptr) s->removeFromParent();
    bg = yes = no = nullptr;
}
