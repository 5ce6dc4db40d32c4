// The full house both actor benchmarks build: every registry of the game state filled, and
// emptied again between runs.
#pragma once

#include <unistd.h>  // readlink

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "actors/CEffect.h"
#include "actors/CMother.h"
#include "actors/CNeetBase.h"
#include "actors/CSoul.h"
#include "actors/NeetTables.h"
#include "app/CGameMain.h"
#include "engine/core/Ref.h"
#include "engine/core/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "offer/QivUpdateNode.h"
#include "offer/Qivmanager.h"
#include "state/GameManager.h"

namespace house_bench {

// The type index and life of house NEET i: every type but the withered one, the odd ones hurt
// (fleeing, with their sweat marks) and far from running away.
inline int NeetType(int i) {
    return 1 + i % (NEET_TYPE_COUNT - 1);
}
inline int NeetLife(int i) {
    const int full = neetParam[NeetType(i)].life;
    return i % 2 == 0 ? full : full - 1;
}

// Removes the NEETs, souls, hit flashes and sparkles with their sprites; the caller drains the
// pool.
inline void ClearRegistries() {
    GameManager* gm = GameManager::GetInstance();
    for (int i = 0; i < GameManager::NEET_SLOTS; ++i) {
        if (CNeetBase* neet = gm->GetNeetPtr(i)) {
            neet->RemoveSprite();
            gm->DelNeet(i);
        }
    }
    for (int i = 0; i < GameManager::SOUL_SLOTS; ++i) {
        if (CSoul* soul = gm->GetSoulPtr(i)) {
            if (soul->GetSoulSprite()) soul->GetSoulSprite()->removeFromParentAndCleanup(true);
            gm->DelSoul(i);
        }
    }
    for (int i = 0; i < GameManager::EFFECT_SLOTS; ++i) {
        if (CEffect* hit = gm->GetAttackEffectPtr(i)) {
            hit->RemoveSprite();
            gm->DelAttackEffect(i);
        }
        gm->DelAlphaEffect(i);
    }
}

// 50 NEETs, 256 souls far from the money counter, 256 hit flashes and 256 sparkles.
inline void FillRegistries() {
    GameManager* gm = GameManager::GetInstance();
    for (int i = 0; i < GameManager::NEET_SLOTS; ++i) {
        const NeetParam& p = neetParam[NeetType(i)];
        gm->SetPtrNeet(
            i, new CNeetBase(p.moveType, NeetType(i), p.waitMoveType, true, NeetLife(i), 0.0f, 0.0f, true));
    }
    for (int i = 0; i < GameManager::SOUL_SLOTS; ++i)
        gm->SetSoul(i, new CSoul(engine::Vec2(60.0f + static_cast<float>(i % 16) * 4.0f, 40.0f), false));
    for (int i = 0; i < GameManager::EFFECT_SLOTS; ++i) {
        const engine::Vec2 at(static_cast<float>(i % 32) * 20.0f, static_cast<float>(i / 32) * 100.0f);
        gm->SetAttackEffect(i, new CEffect(CEffect::EFFECT_ATTACK, at, 0.0f));
        gm->SetAlphaEffect(i, new CEffect(i % 2 ? CEffect::EFFECT_STAR : CEffect::EFFECT_SPIRIT, at, 50.0f));
    }
}

// Every registry still full: nothing ended inside the measured frames.
inline bool RegistriesFull() {
    GameManager* gm = GameManager::GetInstance();
    for (int i = 0; i < GameManager::NEET_SLOTS; ++i)
        if (!gm->GetNeetPtr(i)) return false;
    for (int i = 0; i < GameManager::SOUL_SLOTS; ++i)
        if (!gm->GetSoulPtr(i)) return false;
    for (int i = 0; i < GameManager::EFFECT_SLOTS; ++i)
        if (!gm->GetAttackEffectPtr(i) || !gm->GetAlphaEffectPtr(i)) return false;
    return true;
}

// The placeholder pack beside the bench program (<build>/bench/X → <build>/assets), or
// $PELKO_ASSETS.
inline std::filesystem::path PackFolder() {
    if (const char* env = std::getenv("PELKO_ASSETS")) return env;
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (n <= 0) return "assets";
    exe[n] = '\0';
    return std::filesystem::path(exe).parent_path().parent_path() / "assets";
}

// A game in progress, written as the last save left it: level 30, the tutorial done, no
// arrival window, two types met (the diary check reads all forty counts every frame), and
// fifty NEET records. now: the clock the bench runs at.
inline void WriteSave(int64_t now) {
    engine::SettingsStore* s = engine::SettingsStore::getInstance();
    const std::pair<const char*, int> keys[] = {
        {"save", 1},
        {"money", 1000},
        {"exp", 0},
        {"socialReturnLevel", 30},
        {"equipWeapon", 0},
        {"TYPE_A", 3},
        {"water", 1},
        {"potato", 1},
        {"drink", 1},
        {"dvd", 1},
        {"book", 1},
        {"zukanPage", 1},
        {"diaryPage", 1},
        {"isStartHelp", 1},
        {"createNeetCount", 1},
        {"createTimeMax", 0},
        {"defeat2", 1},
        {"defeat3", 1},
        {"neetNum", 50},
        {"saveNeetNum", 50},
    };
    for (const auto& [key, value] : keys) s->setIntegerForKey(key, value);
    s->setIntegerForKey("createStartTime", static_cast<int>(now - 100));
    s->setIntegerForKey("saveTime", static_cast<int>(now - 60));
    for (const char* key : {"Bgm", "Se", "Push"}) s->setBoolForKey(key, true);
    s->setBoolForKey("canCreateNeet", false);
    for (int i = 0; i < GameManager::NEET_SLOTS; ++i) {
        const std::string k = std::to_string(i + 1);
        s->setIntegerForKey(("nowNeetType" + k).c_str(), NeetType(i));
        s->setIntegerForKey(("nowNeetLife" + k).c_str(), NeetLife(i));
        s->setFloatForKey(("runAwayTime" + k).c_str(), 0.0f);
    }
    s->flush();
}

inline bool SameStore(const std::vector<engine::SettingsStore::Entry>& a,
                      const std::vector<engine::SettingsStore::Entry>& b) {
    auto tie = [](const engine::SettingsStore::Entry& e) {
        return std::tie(e.key, e.isReal, e.integer, e.real);
    };
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (tie(a[i]) != tie(b[i])) return false;
    return true;
}

// Empties the registries and the mother's confetti, with their sprites.
inline void ClearHouse(CGameMain* layer) {
    ClearRegistries();
    if (CMother* mother = layer ? layer->GetMother() : nullptr) {
        for (CEffect*& piece : mother->confetti) {
            if (piece == nullptr) continue;
            CEffect* gone = piece;
            gone->RemoveSprite();
            delete gone;
        }
    }
    engine::AutoreleasePool::getInstance().drain();
}

// Every registry full and 100 confetti, past the first hurt frame (the sweat marks appear there),
// the reward-video offer's cooldown begun again (its button coming up is no steady frame) and the
// game saved, so that its minute of play to the next autosave starts again (a save writes).
// dt: the frame step. Returns the store as it stands, to check later that nothing was written.
inline std::vector<engine::SettingsStore::Entry> BuildHouse(CGameMain* layer, float dt) {
    ClearHouse(layer);
    if (QivUpdateNode* offer = Qivmanager::getInstance()->updateNode) offer->reStartCD();
    FillRegistries();
    for (CEffect*& piece : layer->GetMother()->confetti)
        piece = new CEffect(CEffect::EFFECT_CONFETTI, engine::Vec2(), 0.0f);
    layer->update(dt);
    layer->update(dt);
    GameManager::GetInstance()->DataSave();
    engine::AutoreleasePool::getInstance().drain();
    return engine::SettingsStore::getInstance()->entries();
}

// Nothing ended, no offer came up and nothing was written since the house was built.
inline bool HouseSteady(CGameMain* layer, const std::vector<engine::SettingsStore::Entry>& before) {
    if (!RegistriesFull() || Qivmanager::getInstance()->offerShown) return false;
    for (CEffect* piece : layer->GetMother()->confetti)
        if (piece == nullptr) return false;
    return SameStore(before, engine::SettingsStore::getInstance()->entries());
}

}  // namespace house_bench
