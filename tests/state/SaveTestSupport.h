// The real game state on a main layer of its own, a store in a folder of the test, the virtual
// clock, and a kill: the store files as a killed process leaves them on disk, read back by a
// state that has forgotten everything else.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "actors/CNeetBase.h"
#include "actors/NeetTables.h"
#include "app/CGameMain.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/null/NullAudio.h"
#include "engine/backend/null/NullGraphics.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/shell/HeadlessShell.h"
#include "engine/store/SettingsStore.h"
#include "state/GameManager.h"

namespace save_test {

// One record of the NEETs a save holds, or of a NEET in the house.
struct Neet {
    int type;
    int life;
    float runAway;
};

// The parts of a saved game the offline rules read; everything else loads as a valid zero.
struct SavedGame {
    bool canCreateNeet = false;
    int createStartTime = 0;
    int createTimeMax = 0;
    int createNeetCount = 1;
    int saveTime = 0;
    std::vector<Neet> neets;
};

class SaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousWritable_ = engine::FileUtils::getInstance()->getWritablePath();
        engine::ShellOptions o;
        o.tempPrefix = "pelko-save";
        o.clock = [this] { return engine::WallTime{now_, 0}; };
        o.graphics = &graphics_;
        o.audio = &audio_;
        shell_.emplace(o);
        ASSERT_TRUE(shell_->ok());
        root_ = shell_->writablePath();
        UseFolder(NewFolder());
        // The main layer without the rest of the main scene: only the NEETs' sprites go in it.
        layer_ = new CGameMain();
        ASSERT_TRUE(layer_->engine::Layer::init());
        gm()->SetMainScene(layer_);
    }

    void TearDown() override {
        Abandon();
        gm()->SetMainScene(nullptr);
        layer_->release();
        engine::AutoreleasePool::getInstance().drain();
        engine::setLogSink(nullptr);
        shell_.reset();
        engine::FileUtils::getInstance()->setWritablePath(previousWritable_);
    }

    static GameManager* gm() { return GameManager::GetInstance(); }
    static engine::SettingsStore* store() { return engine::SettingsStore::getInstance(); }

    std::string NewFolder() {
        const std::string dir = root_ + "/" + std::to_string(folders_++);
        std::filesystem::create_directories(dir);
        return dir;
    }

    // The shared store reopens in `dir` on its next use.
    void UseFolder(const std::string& dir) {
        engine::SettingsStore::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(dir);
        folder_ = dir;
    }

    // Every actor of the registries goes without a store write, as when the process ends.
    static void Abandon() {
        for (int i = 0; i < GameManager::NEET_SLOTS; ++i) gm()->DelNeet(i);
        for (int i = 0; i < GameManager::SOUL_SLOTS; ++i) gm()->DelSoul(i);
        for (int i = 0; i < GameManager::EFFECT_SLOTS; ++i) {
            gm()->DelAttackEffect(i);
            gm()->DelAlphaEffect(i);
        }
    }

    // The process is killed now: only what the store has committed survives. The state then
    // starts a new game elsewhere, so nothing of it is left over for the next load.
    void Kill() {
        const std::string disk = NewFolder();
        for (const char* name : {"settings.sqlite", "settings.sqlite-wal"}) {
            const std::filesystem::path from = std::filesystem::path(folder_) / name;
            if (std::filesystem::exists(from))
                std::filesystem::copy_file(from, std::filesystem::path(disk) / name);
        }
        Abandon();
        UseFolder(NewFolder());
        gm()->DataLoad();
        UseFolder(disk);
    }

    // What the main scene does when it is built.
    static void Load() {
        gm()->SetStartTime();
        gm()->DataLoad();
    }

    // withSavedCount false: as builds before the save kept its own record count wrote it.
    static void WriteSave(const SavedGame& s, bool withSavedCount = true) {
        engine::SettingsStore* st = store();
        st->setIntegerForKey("save", 1);
        st->setIntegerForKey("socialReturnLevel", 1);
        st->setIntegerForKey("zukanPage", 1);
        st->setIntegerForKey("diaryPage", 1);
        for (const char* food : {"water", "potato", "drink", "dvd", "book"}) st->setIntegerForKey(food, 1);
        st->setIntegerForKey("TYPE_A", 1);
        st->setBoolForKey("canCreateNeet", s.canCreateNeet);
        st->setIntegerForKey("createStartTime", s.createStartTime);
        st->setIntegerForKey("createTimeMax", s.createTimeMax);
        st->setIntegerForKey("createNeetCount", s.createNeetCount);
        st->setIntegerForKey("saveTime", s.saveTime);
        WriteRecords(s.neets);
        if (withSavedCount) st->setIntegerForKey("saveNeetNum", static_cast<int>(s.neets.size()));
        st->setIntegerForKey("neetNum", static_cast<int>(s.neets.size()));
        st->flush();
    }

    // Records from k = first on, as a save writes them.
    static void WriteRecords(const std::vector<Neet>& neets, int first = 1) {
        int k = first;
        for (const Neet& n : neets) {
            const std::string i = std::to_string(k++);
            store()->setIntegerForKey(("nowNeetType" + i).c_str(), n.type);
            store()->setIntegerForKey(("nowNeetLife" + i).c_str(), n.life);
            store()->setFloatForKey(("runAwayTime" + i).c_str(), n.runAway);
        }
        store()->flush();
    }

    // A NEET as the loader makes it, in slot i.
    static CNeetBase* PutNeet(int i, const Neet& n, float kare = 0.0f) {
        auto* neet = new CNeetBase(neetParam[n.type].moveType, n.type, neetParam[n.type].waitMoveType, true,
                                   n.life, n.runAway, kare, true);
        gm()->SetPtrNeet(i, neet);
        return neet;
    }

    static int CountNeets() {
        int n = 0;
        for (int i = 0; i < GameManager::NEET_SLOTS; ++i) n += gm()->GetNeetPtr(i) != nullptr;
        return n;
    }

    static int CountSouls() {
        int n = 0;
        for (int i = 0; i < GameManager::SOUL_SLOTS; ++i) n += gm()->GetSoulPtr(i) != nullptr;
        return n;
    }

    // The first slots hold exactly these NEETs, as saved.
    static void ExpectFirstNeets(const std::vector<Neet>& expected) {
        for (size_t i = 0; i < expected.size(); ++i) {
            const CNeetBase* neet = gm()->GetNeetPtr(static_cast<int>(i));
            ASSERT_NE(neet, nullptr) << "slot " << i;
            EXPECT_EQ(neet->GetNeetType(), expected[i].type) << "slot " << i;
            EXPECT_EQ(neet->GetLife(), expected[i].life) << "slot " << i;
            EXPECT_EQ(neet->GetRunAwayTime(), expected[i].runAway) << "slot " << i;
        }
    }

    // Defeated by the cleaner, which counts the defeat in the store itself; one frame later the
    // NEET has dropped its souls and is leaving.
    static void DefeatWithCleaner(CNeetBase* neet) {
        gm()->SetEquipWeapon(GameManager::TYPE_E);
        if (gm()->GetWeaponLv(GameManager::TYPE_E) == 0) gm()->AddWeaponLv(GameManager::TYPE_E);
        neet->SubLife(true);
        neet->Update(1.0f / 60.0f);
    }

    // Frames until the NEET is done, then its removal as the NEET manager does it.
    static void PlayUntilRemoved(int slot) {
        CNeetBase* neet = gm()->GetNeetPtr(slot);
        for (int f = 0; f < 600 && !neet->CanDelete(); ++f) neet->Update(1.0f / 60.0f);
        ASSERT_TRUE(neet->CanDelete());
        neet->RemoveSprite();
        gm()->DelNeet(slot);
    }

    int64_t now_ = 2000000000;
    std::string root_;
    std::string folder_;
    std::string previousWritable_;
    int folders_ = 0;
    CGameMain* layer_ = nullptr;
    engine::NullGraphicsBackend graphics_;
    engine::NullAudioBackend audio_;
    std::optional<engine::HeadlessShell> shell_;
};

}  // namespace save_test
