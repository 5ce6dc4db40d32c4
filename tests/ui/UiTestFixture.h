// A real main layer on the null backends with the placeholder pack loaded, a new game's state,
// and readers of what the scene shows, as the state dump would report it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "actors/CEffect.h"
#include "app/CGameMain.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/null/NullAudio.h"
#include "engine/backend/null/NullGraphics.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Missing.h"
#include "engine/core/Sprite.h"
#include "engine/shell/HeadlessShell.h"
#include "engine/store/SettingsStore.h"
#include "state/GameManager.h"
#include "tests/support/PlaceholderPack.h"
#include "ui/CIconManager.h"
#include "ui/CUI.h"
#include "ui/CWindowBase.h"

namespace ui_test {

constexpr float kDt = 1.0f / 60.0f;
constexpr int64_t kStartClock = 2000000000;

using Sounds = std::vector<std::string>;

// The engine under a game scene: a writable folder of its own, a quiet log, the clock at clock_
// and the null backends. No pack and no scene: each fixture adds what its tests need.
class UiEngineTest : public ::testing::Test {
protected:
    // `name` tells the temporary folders of the fixtures apart.
    void StartEngine(const std::string& name) {
        engine::ShellOptions o;
        o.tempPrefix = "pelko-" + name;
        o.quietLog = true;
        o.clock = [this] { return engine::WallTime{clock_, 0}; };
        o.graphics = &graphics_;
        o.audio = &audio_;
        shell_.emplace(o);
        ASSERT_TRUE(shell_->ok());
        dir_ = shell_->writablePath();
    }

    // After the director's purge: the scene's teardown still reaches the backends and the store.
    void StopEngine() { shell_.reset(); }

    static GameManager* gm() { return GameManager::GetInstance(); }
    static Sounds TakeSounds() { return engine::AudioEngine::getInstance()->takePlayedEffects(); }

    const std::string& WritableDir() const { return dir_; }

    int64_t clock_ = kStartClock;

private:
    std::string dir_;
    engine::NullGraphicsBackend graphics_;
    engine::NullAudioBackend audio_;
    std::optional<engine::HeadlessShell> shell_;
};

class UiTest : public UiEngineTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartEngine("ui"));
        ASSERT_NO_FATAL_FAILURE(LoadPack());
        engine::clearMissingAssets();
        NewGame();
        engine::Director::getInstance()->runWithScene(CGameMain::scene());
        layer_ = gm()->GetMainScene();
        ASSERT_NE(layer_, nullptr);
        for (engine::Node* child : gm()->GetMainScene()->getChildren()) before_.insert(child);
        TakeSounds();
    }

    void TearDown() override {
        // While the scene still holds the sprites: the menu bar closes its window.
        icons_.reset();
        ui_.reset();
        ClearEffects();
        EXPECT_EQ(engine::missingAssets(), std::vector<std::string>{})
            << "pictures or sounds not in the pack";
        engine::Director::getInstance()->purge();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::FileUtils::getInstance()->setSearchPaths({});
        engine::FileUtils::getInstance()->setResourceRoot("");
        StopEngine();
    }

    // The pack gives the real picture sizes, so the hit rectangles are the real ones.
    static void LoadPack() {
        const std::string root = std::string(PELKO_BINARY_DIR) + "/assets";
        ASSERT_TRUE(std::filesystem::exists(root + "/pelko.plist"))
            << "the placeholder pack is missing: build the assets target in " << PELKO_BINARY_DIR;
        ASSERT_TRUE(placeholder_pack::Load(root)) << "a sheet of the pack in " << root << " did not load";
    }

    // The state has no reset until loading lands: a fresh object in the singleton's place, then
    // the values a new game starts with.
    static void NewGame() {
        GameManager* state = GameManager::GetInstance();
        // The state owns the tutorial: free it before starting the state over.
        state->DelHelp();
        std::destroy_at(state);
        std::construct_at(state);
        state->AddMoney(500);
        state->AddSocialReturnLevel();
        state->AddWeaponLv(GameManager::TYPE_A);
        state->SetEquipWeapon(GameManager::TYPE_A);
        for (int f = 0; f < GameManager::FOOD_COUNT; ++f) state->SetFoodSelectNum(f, 1);
        state->SetNowSelectFood(GameManager::WATER);
        state->SetCreateTiming(10);
        state->ResetCreateNeetCount();
        state->SetWhiteMoney(true);
    }

    // Another new game on the same layer.
    void ResetState() {
        NewGame();
        gm()->SetMainScene(layer_);
    }

    // The sparkles, as the main scene removes them once they have faded.
    static void ClearEffects() {
        for (int i = 0; i < GameManager::EFFECT_SLOTS; ++i) {
            if (CEffect* effect = gm()->GetAlphaEffectPtr(i)) {
                effect->RemoveSprite();
                delete effect;
            }
        }
    }

    static void SetMoney(int money) { gm()->AddMoney(money - gm()->GetMoney()); }

    // The menu bar and the HUD in the main scene's order.
    void StartHud() {
        icons_ = std::make_unique<CIconManager>();
        ui_ = std::make_unique<CUI>();
        TakeSounds();
    }

    // One frame as the main scene will run it once the tutorial is done, then the engine's own.
    void Frame(float dt = kDt) {
        if (icons_) icons_->Update(dt);
        if (ui_) ui_->Update(dt);
        engine::Director::getInstance()->mainLoop(dt);
    }

    template <class Target>
    static void Tap(Target& target, engine::Vec2 p) {
        target.OnTouchBegan(p);
        target.OnTouchEnded(p);
    }
    template <class Target>
    static void Drag(Target& target, engine::Vec2 from, engine::Vec2 to) {
        target.OnTouchBegan(from);
        target.OnTouchMoved(to);
        target.OnTouchEnded(to);
    }

    // --- what the scene shows: the sprites added since the layer was built ---
    std::vector<engine::Sprite*> Sprites() const {
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : gm()->GetMainScene()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && !before_.count(child)) found.push_back(sprite);
        }
        return found;
    }
    std::vector<engine::Sprite*> Named(const std::string& name) const {
        std::vector<engine::Sprite*> found;
        for (engine::Sprite* s : Sprites())
            if (s->getPictureName() == name) found.push_back(s);
        return found;
    }
    int Count(const std::string& name) const { return static_cast<int>(Named(name).size()); }
    // The one sprite at a point with a draw order, or null.
    engine::Sprite* At(float x, float y, float z) const {
        engine::Sprite* hit = nullptr;
        for (engine::Sprite* s : Sprites()) {
            if (s->getPositionX() == x && s->getPositionY() == y && s->getGlobalZOrder() == z) {
                EXPECT_EQ(hit, nullptr) << "two sprites at (" << x << ", " << y << ") z " << z;
                hit = s;
            }
        }
        return hit;
    }
    std::string NameAt(float x, float y, float z) const {
        engine::Sprite* s = At(x, y, z);
        return s ? s->getPictureName() : "(none)";
    }

    // The visible digit sprites on one line, read left to right: "0"–"9", "/" for the separator,
    // "-" for the placeholder digit; b or w before a run marks black or white digits.
    std::string Digits(float y, float z, float xMin, float xMax, bool colour = false) const {
        std::vector<engine::Sprite*> line;
        for (engine::Sprite* s : Sprites()) {
            const float x = s->getPositionX();
            if (s->isVisible() && s->getPositionY() == y && s->getGlobalZOrder() == z && x >= xMin &&
                x <= xMax)
                line.push_back(s);
        }
        std::sort(line.begin(), line.end(),
                  [](engine::Sprite* a, engine::Sprite* b) { return a->getPositionX() < b->getPositionX(); });
        std::string text;
        char shade = 0;
        for (engine::Sprite* s : line) {
            const std::string& name = s->getPictureName();
            const std::string prefix = "UI_common_";
            if (name.size() != prefix.size() + 8 || name.compare(0, prefix.size(), prefix) != 0) {
                text += '?';
                continue;
            }
            const char kind = name[prefix.size()] == 'b' ? 'b' : 'w';
            if (colour && kind != shade) text += kind;
            shade = kind;
            const std::string code = name.substr(prefix.size() + 2, 2);
            if (code == "10") {
                text += '/';
            } else if (code == "11") {
                text += '-';
            } else {
                text += code[1];
            }
        }
        return text;
    }

    // The HUD's money where the white-money flag puts it, with its colour: "w500" or "b500".
    std::string HudMoney() const {
        std::string white = Digits(994, 62, 500, 640, true);
        std::string black = Digits(932, 62, 480, 600, true);
        if (!white.empty() && !black.empty()) return "both " + white + " " + black;
        return white + black;
    }

    // The hit rectangle of a sprite, as every touch test computes it.
    static engine::Rect RectOf(engine::Sprite* s, float fx, float fy) {
        return gm()->GetSpriteRect(s, fx, fy);
    }

    int AlphaEffectCount() const {
        int n = 0;
        for (int i = 0; i < GameManager::EFFECT_SLOTS; ++i)
            if (gm()->GetAlphaEffectPtr(i)) ++n;
        return n;
    }

    std::unique_ptr<CIconManager> icons_;
    std::unique_ptr<CUI> ui_;

private:
    CGameMain* layer_ = nullptr;
    std::set<engine::Node*> before_;
};

}  // namespace ui_test
