#pragma once

// Shared by the actor and spawner tests: a fresh game state per test on the null backend, a
// virtual clock, a small sprite sheet holding every picture the actors ask for (real content
// sizes for hit rectangles), and scripted random draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actors/CEffect.h"
#include "actors/CNeetBase.h"
#include "actors/CSoul.h"
#include "actors/NeetTables.h"
#include "app/CGameMain.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/null/NullAudio.h"
#include "engine/backend/null/NullGraphics.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/shell/HeadlessShell.h"
#include "engine/store/SettingsStore.h"
#include "offer/Qivmanager.h"
#include "state/CRandom.h"
#include "state/GameManager.h"

namespace actortest {

namespace fs = std::filesystem;

inline constexpr float kDt = 1.0f / 60.0f;

// Random draws handed out in order. Each scripted value must be asked for with the kind (int or
// float) and a range that holds it, so a test also pins the order of the draws; once the script
// is used up every draw gets the middle of its range (a 1 % or 50 % chance then never fires).
class ScriptedDraws : public CRandom::Replay {
public:
    struct Call {
        bool isInt;
        float a;
        float b;
        float value;
    };

    ScriptedDraws() { CRandom::SetReplay(this); }
    ~ScriptedDraws() override { CRandom::SetReplay(nullptr); }
    ScriptedDraws(const ScriptedDraws&) = delete;
    ScriptedDraws& operator=(const ScriptedDraws&) = delete;

    ScriptedDraws& Int(int v) {
        script_.push_back({true, 0, 0, static_cast<float>(v)});
        return *this;
    }
    ScriptedDraws& Float(float v) {
        script_.push_back({false, 0, 0, v});
        return *this;
    }
    size_t Pending() const { return script_.size(); }
    void Clear() {
        script_.clear();
        calls.clear();
    }
    int CountInts(int a, int b) const {
        int n = 0;
        for (const Call& c : calls)
            n += c.isInt && c.a == static_cast<float>(a) && c.b == static_cast<float>(b);
        return n;
    }

    bool NextInt(int a, int b, int& value) override {
        value = (a + b) / 2;
        if (!script_.empty()) {
            const Call next = script_.front();
            script_.pop_front();
            EXPECT_TRUE(next.isInt) << "an int draw [" << a << ", " << b << "] met a scripted float";
            const int v = static_cast<int>(next.value);
            EXPECT_TRUE(v >= a && v <= b) << v << " outside [" << a << ", " << b << "]";
            value = v;
        }
        calls.push_back({true, static_cast<float>(a), static_cast<float>(b), static_cast<float>(value)});
        return true;
    }
    bool NextFloat(float a, float b, float& value) override {
        value = a + (b - a) * 0.5f;
        if (!script_.empty()) {
            const Call next = script_.front();
            script_.pop_front();
            EXPECT_FALSE(next.isInt) << "a float draw [" << a << ", " << b << ") met a scripted int";
            EXPECT_TRUE(next.value >= a && next.value < b)
                << next.value << " outside [" << a << ", " << b << ")";
            value = next.value;
        }
        calls.push_back({false, a, b, value});
        return true;
    }

    std::vector<Call> calls;

private:
    std::deque<Call> script_;
};

inline void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline void Put32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The signature and the IHDR chunk: all the null backend reads.
inline std::string PngHeader(uint32_t w, uint32_t h) {
    std::string b = "\x89PNG\r\n\x1a\n";
    Put32(b, 13);
    b += "IHDR";
    Put32(b, w);
    Put32(b, h);
    b += std::string("\x08\x06\x00\x00\x00", 5);
    Put32(b, 0);
    return b;
}

struct TestFrame {
    std::string name;
    int w;
    int h;
};

// Every picture the actors show, at the placeholder pack's sizes.
inline std::vector<TestFrame> ActorFrames() {
    std::vector<TestFrame> frames;
    for (int i = 0; i < NEET_TEXTURE_COUNT; i += 4) {
        for (int k = 0; k < 3; ++k) frames.push_back({neetTextre[i + k], 90, 110});
    }
    for (const std::string& n : attackEffectTexture) frames.push_back({n, 120, 120});
    for (const std::string& n : cleanerTexture) frames.push_back({n, 200, 140});
    for (const std::string& n : passingTexture) frames.push_back({n, 120, 100});
    for (const std::string& n : runoutTexture) frames.push_back({n, 40, 48});
    for (const std::string& n : confettiTexture) frames.push_back({n, 24, 32});
    for (const std::string& n : balloonTexture) frames.push_back({n, 220, 120});
    frames.push_back({"UI_common_info01.png", 500, 100});
    frames.push_back({"UI_common_info02.png", 500, 100});
    frames.push_back({"UI_weapon_star01.png", 30, 30});
    frames.push_back({"UI_common_icon_spirit.png", 36, 36});
    return frames;
}

// Writes the frames as one format-2 sheet into dir; returns the plist's path.
inline std::string WriteActorSheet(const fs::path& dir) {
    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
        "version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    for (const TestFrame& f : ActorFrames()) {
        std::string size = "{";
        size += std::to_string(f.w) + ",";
        size += std::to_string(f.h) + "}";
        plist += "<key>" + f.name + "</key>\n<dict>\n<key>frame</key><string>{{0,0}," + size +
                 "}</string>\n<key>offset</key><string>{0,0}</string>\n<key>rotated</key><false/>\n"
                 "<key>sourceSize</key><string>" +
                 size + "</string>\n</dict>\n";
    }
    plist +=
        "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>2</integer>\n"
        "<key>textureFileName</key><string>actors_test.png</string>\n</dict>\n</dict>\n</plist>\n";
    WriteFile(dir / "actors_test.plist", plist);
    WriteFile(dir / "actors_test.png", PngHeader(1024, 1024));
    return (dir / "actors_test.plist").string();
}

// A fresh game state, store, clock, sheet and main layer for every test.
class ActorTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousWritable_ = engine::FileUtils::getInstance()->getWritablePath();
        engine::ShellOptions o;
        o.tempPrefix = "pelko-actors";
        o.quietLog = true;
        o.clock = [this] { return engine::WallTime{nowUs_ / 1000000, nowUs_ % 1000000}; };
        o.seed = 12345;
        o.graphics = &graphics_;
        o.audio = &audio_;
        shell_.emplace(o);
        ASSERT_TRUE(shell_->ok());
        dir_ = shell_->writablePath();
        ResetGameState();
        Qivmanager::getInstance()->rewardSpawnCount = 0;
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(WriteActorSheet(dir_)));
        layer_ = new CGameMain();
        layer_->engine::Layer::init();
        gm()->SetMainScene(layer_);
    }

    void TearDown() override {
        DeleteActors();
        layer_->release();
        CRandom::SetReplay(nullptr);
        shell_.reset();
        engine::FileUtils::getInstance()->setWritablePath(previousWritable_);
    }

    // The singleton is never destroyed in the game; a test starts it over in place (the game
    // keeps only its address).
    static void ResetGameState() {
        GameManager* g = GameManager::GetInstance();
        std::destroy_at(g);
        std::construct_at(g);
    }
    static void DeleteActors() {
        GameManager* g = GameManager::GetInstance();
        for (int i = 0; i < GameManager::NEET_SLOTS; ++i) g->DelNeet(i);
        for (int i = 0; i < GameManager::SOUL_SLOTS; ++i) g->DelSoul(i);
        for (int i = 0; i < GameManager::EFFECT_SLOTS; ++i) {
            g->DelAttackEffect(i);
            g->DelAlphaEffect(i);
        }
    }
    // A new game state within one test; the actors go first.
    void StartOver() {
        DeleteActors();
        ResetGameState();
        gm()->SetMainScene(layer_);
    }

    static GameManager* gm() { return GameManager::GetInstance(); }
    static engine::SettingsStore* store() { return engine::SettingsStore::getInstance(); }

    static void SetLevel(int level) {
        while (gm()->GetSocialReturnLevel() < level) gm()->AddSocialReturnLevel();
    }
    static void Equip(GameManager::WEAPON_TYPE w, int level) {
        gm()->SetEquipWeapon(w);
        while (gm()->GetWeaponLv(w) < level) gm()->AddWeaponLv(w);
    }
    static int LiveSouls() {
        int n = 0;
        for (int i = 0; i < GameManager::SOUL_SLOTS; ++i) n += gm()->GetSoulPtr(i) != nullptr;
        return n;
    }
    static int LiveNeets() {
        int n = 0;
        for (int i = 0; i < GameManager::NEET_SLOTS; ++i) n += gm()->GetNeetPtr(i) != nullptr;
        return n;
    }

    // A NEET of the type's own patterns; isLoad keeps the given life and leaves "neetNum" alone.
    static CNeetBase* MakeNeet(int typeIndex, bool isLoad = true, int life = 0, float runAwayTime = 0.0f,
                               float kareTime = 0.0f, bool silent = true) {
        return new CNeetBase(neetParam[typeIndex].moveType, typeIndex, neetParam[typeIndex].waitMoveType,
                             isLoad, isLoad && life == 0 ? neetParam[typeIndex].life : life, runAwayTime,
                             kareTime, silent);
    }
    // Queues the construction draws of a silent NEET: position, direction, move time, wander
    // target and spiral sense (below 50: flipped). dirX is the integer draw (±1), dirY the
    // float one (|dirY| ≥ 0.1), so no component needs widening.
    static void ScriptBirth(ScriptedDraws& d, float x, float y, int dirX, float dirY, float moveTime,
                            float targetX = 320.0f, float targetY = 558.0f, int spiralDraw = 99) {
        d.Float(x).Float(y).Int(dirX).Float(dirY).Float(moveTime).Float(targetX).Float(targetY).Int(
            spiralDraw);
    }

    void SetNow(int64_t seconds, int64_t microseconds = 0) { nowUs_ = seconds * 1000000 + microseconds; }
    void AdvanceUs(int64_t us) { nowUs_ += us; }

    std::vector<std::string> Played() { return engine::AudioEngine::getInstance()->takePlayedEffects(); }

    fs::path dir_;
    std::string previousWritable_;
    int64_t nowUs_ = int64_t{1800000000} * 1000000;
    engine::NullGraphicsBackend graphics_;
    engine::NullAudioBackend audio_;
    std::optional<engine::HeadlessShell> shell_;
    CGameMain* layer_ = nullptr;
};

}  // namespace actortest
