// The options window on a real main layer: switches and their volumes, the tap sound, the help
// row and the host-enabled unlock-all area.
#include "ui/COptionWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "actors/NeetTables.h"
#include "engine/core/Log.h"
#include "offer/Qivmanager.h"

namespace ui_test {
namespace {

// Points inside the four rows, used for touches. They lie 115 apart going down: 833, 718, 603,
// 488.
const engine::Vec2 kMusicRow{320, 833};
const engine::Vec2 kEffectsRow{320, 718};
const engine::Vec2 kPushRow{320, 603};
const engine::Vec2 kHelpRow{320, 488};
// Centre of the unlock area, whose box is 200 × 50, so it reaches from y = 375 to 425.
const engine::Vec2 kUnlockArea{501, 400};
// The switch pictures have heights of their own: 827 beside a row at 833, and 599 beside one at
// 603. They therefore can't be worked out from the row points.
const engine::Vec2 kMusicSwitch{501, 827};
const engine::Vec2 kEffectsSwitch{501, 718};
const engine::Vec2 kPushSwitch{501, 599};
constexpr const char* kOn = "UI_config_button_on.png";
constexpr const char* kOff = "UI_config_button_off.png";

// Counts how often music is started, so a volume change can be told from a restart.
class CountingAudio : public engine::NullAudioBackend {
public:
    // Counts the start, then passes the call on, so the base backend keeps its own record of the
    // track and musicVolume() stays usable in the tests.
    bool playMusic(const std::string& path, bool loop) override {
        ++musicStarts;
        return NullAudioBackend::playMusic(path, loop);
    }
    int musicStarts = 0;
};

// Builds the window itself and sends it touches directly. The settings, the audio engine, the log
// sink and the unlock flag are shared by the whole process, so TearDown has to put back what a
// test changed.
class COptionWindowTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the lines below would run on a half-started engine.
        if (HasFatalFailure()) return;
        // The new game's own tutorial would take the window's touches.
        gm()->DelHelp();
        engine::AudioEngine::getInstance()->setBackend(&audio_);
        // The sink captures this fixture, so it must be replaced before the fixture is destroyed;
        // TearDown does so.
        engine::setLogSink([this](const std::string&, const std::string& line) { log_.push_back(line); });
    }
    // The window's sprites go first, while the layer they sit on still exists; the base TearDown
    // comes last. The unlock flag is cleared because it lives in a singleton and would otherwise
    // still be on in the next test.
    void TearDown() override {
        if (window_) window_->RemoveSprite();
        window_.reset();
        gm()->DelHelp();
        Qivmanager::getInstance()->debugUnlockEnabled = false;
        engine::setLogSink({});
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
        UiTest::TearDown();
    }

    // The settings are written before the window is built, because the constructor alone must show
    // them and apply the volumes. Sounds made up to here are dropped, so a test hears only its own
    // taps. RemoveSprite() must have been called on an earlier window before this replaces it.
    void Open(bool bgm = true, bool se = true, bool push = true) {
        gm()->SetBgm(bgm);
        gm()->SetSe(se);
        gm()->SetPush(push);
        window_ = std::make_unique<COptionWindow>();
        TakeSounds();
    }
    // A flip changes the picture and not the place, so the name found at one fixed point and depth
    // tells the state.
    std::string SwitchAt(engine::Vec2 p) const { return NameAt(p.x, p.y, 70); }
    static engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
    // Taking empties the record, so a bare call to Played() discards what came before.
    static std::vector<engine::AudioEngine::PlayedEffect> Played() {
        return audio()->takePlayedEffectsWithVolumes();
    }

    CountingAudio audio_;
    std::unique_ptr<COptionWindow> window_;
    std::vector<std::string> log_;
};

TEST_F(COptionWindowTest, OpensWithEachSwitchShowingItsSettingAndItsVolumeApplied) {
    struct Case {
        bool bgm, se, push;
    } cases[] = {{true, true, true}, {false, false, false}, {true, false, true}, {false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bgm << c.se << c.push);
        // Both volumes start at 1, a value the window never sets, so a match below proves that
        // opening the window applied its own: 0.45 for music and 0.405 for effects, or 0 when off.
        audio()->setBackgroundMusicVolume(1.0f);
        audio()->setEffectsVolume(1.0f);
        Open(c.bgm, c.se, c.push);
        EXPECT_EQ(SwitchAt(kMusicSwitch), c.bgm ? kOn : kOff);
        EXPECT_EQ(SwitchAt(kEffectsSwitch), c.se ? kOn : kOff);
        EXPECT_EQ(SwitchAt(kPushSwitch), c.push ? kOn : kOff);
        EXPECT_EQ(audio()->getBackgroundMusicVolume(), c.bgm ? 0.45f : 0.0f);
        EXPECT_EQ(audio()->getEffectsVolume(), c.se ? 0.405f : 0.0f);
        EXPECT_EQ(NameAt(321, 568, 60), "UI_common_BG01.png");
        EXPECT_EQ(NameAt(57, 933, 61), "UI_config_title.png");
        EXPECT_EQ(NameAt(491, 490, 70), "UI_config_button_help.png");
        // From 833 for i = 0 down to 833 - 345 = 488 for i = 3, which is the help row.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(NameAt(320, 833.0f - 115.0f * i, 61),
                      "UI_config_list0" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(window_->GetTouchedRow(), COptionWindow::ROW_NONE);
        EXPECT_EQ(COptionWindow::FindUnlockArea(), nullptr) << "only with the host's code 100";
        window_->RemoveSprite();
        EXPECT_TRUE(Sprites().empty()) << "everything the window added goes";
        window_.reset();
    }
}

TEST_F(COptionWindowTest, EachSwitchFlipsItsSettingImageAndVolumeAfterTheTapSound) {
    struct Case {
        const char* name;
        engine::Vec2 row, switchAt;
        bool (GameManager::*get)() const;
        // Each switch may change only its own volume, so both are given: the music row expects 0
        // and an untouched 0.405, while the push row leaves both as they were.
        float musicOff, effectsOff;  // the volumes once this switch is off
    } cases[] = {
        {"music", kMusicRow, kMusicSwitch, &GameManager::GetBgm, 0.0f, 0.405f},
        {"effects", kEffectsRow, kEffectsSwitch, &GameManager::GetSe, 0.45f, 0.0f},
        {"push (only the preference)", kPushRow, kPushSwitch, &GameManager::GetPush, 0.45f, 0.405f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        audio()->playBackgroundMusic("BGM1.ogg", true);
        // Read after the track has begun, so that only a further start would change the count.
        const int starts = audio_.musicStarts;
        Played();

        Tap(*window_, c.row);
        // The inner parentheses are needed: a call binds tighter than ->*, so the member pointer
        // has to be applied first.
        EXPECT_FALSE((gm()->*c.get)());
        EXPECT_EQ(SwitchAt(c.switchAt), kOff);
        EXPECT_EQ(audio()->getBackgroundMusicVolume(), c.musicOff);
        EXPECT_EQ(audio()->getEffectsVolume(), c.effectsOff);
        // Asks the backend and not the engine, which shows that the new volume reached the music
        // already playing.
        EXPECT_EQ(audio_.musicVolume(), c.musicOff) << "the playing track itself";
        // The tap sound comes first, at the volume before the flip: turning effects off sounds.
        auto played = Played();
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].name, "SYS_001.mp3");
        EXPECT_EQ(played[0].volume, 0.405f);

        Tap(*window_, c.row);
        EXPECT_TRUE((gm()->*c.get)());
        EXPECT_EQ(SwitchAt(c.switchAt), kOn);
        EXPECT_EQ(audio()->getBackgroundMusicVolume(), 0.45f);
        EXPECT_EQ(audio()->getEffectsVolume(), 0.405f);
        played = Played();
        // An effect played at volume 0 is still recorded, so one entry is expected even for the
        // effects switch, whose second tap sounds at 0.
        ASSERT_EQ(played.size(), 1u);
        // Turning effects on is silent: the sound played while they were still off.
        EXPECT_EQ(played[0].volume, c.effectsOff);

        EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
        EXPECT_EQ(audio_.musicStarts, starts) << "the track is never restarted";
        window_->RemoveSprite();
        window_.reset();
    }
}

// The row is remembered when the touch begins and compared when it ends. The first drag ends on
// another row and the second begins below all rows, so neither may flip a switch, make a sound or
// leave a row remembered.
TEST_F(COptionWindowTest, ARowActsOnlyWhenTheTouchBeginsAndEndsOnIt) {
    Open();
    Drag(*window_, kMusicRow, kEffectsRow);
    Drag(*window_, {320, 300}, kMusicRow);
    EXPECT_TRUE(gm()->GetBgm());
    EXPECT_TRUE(gm()->GetSe());
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(window_->GetTouchedRow(), COptionWindow::ROW_NONE);
    // Where the finger goes in between does not matter.
    window_->OnTouchBegan(kEffectsRow);
    EXPECT_EQ(window_->GetTouchedRow(), COptionWindow::ROW_SE);
    window_->OnTouchMoved({320, 100});
    window_->OnTouchEnded(kEffectsRow);
    EXPECT_FALSE(gm()->GetSe());
}

TEST_F(COptionWindowTest, TheHelpRowOpensOneTutorialAndTheWindowWaitsUntilItEnds) {
    Open();
    Tap(*window_, kHelpRow);
    // The pointer is kept so that a second tutorial replacing the first would show up as a
    // different address.
    CHelp* help = gm()->GetHelpPtr();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(TakeSounds(), Sounds{"SYS_001.mp3"});
    // While it shows, the window takes no touch: neither a second tutorial nor a switch.
    Tap(*window_, kHelpRow);
    Tap(*window_, kMusicRow);
    EXPECT_EQ(gm()->GetHelpPtr(), help);
    EXPECT_TRUE(gm()->GetBgm());
    EXPECT_TRUE(TakeSounds().empty());
    gm()->DelHelp();
    Tap(*window_, kMusicRow);
    EXPECT_FALSE(gm()->GetBgm()) << "the window works again";
}

TEST_F(COptionWindowTest, WithoutCodeOneHundredThereIsNoUnlockArea) {
    SetMoney(500);
    Open();
    Tap(*window_, kUnlockArea);
    EXPECT_EQ(COptionWindow::FindUnlockArea(), nullptr);
    // Looks for the tag on every sprite as well, so the result does not rest on FindUnlockArea()
    // alone.
    for (engine::Sprite* s : Sprites()) EXPECT_NE(s->getTag(), COptionWindow::UNLOCK_AREA_TAG);
    EXPECT_EQ(gm()->GetMoney(), 500);
    EXPECT_EQ(gm()->GetDiaryNum(), 0);
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("defeat1"), 0);
}

TEST_F(COptionWindowTest, TheUnlockAreaMeetsEveryTypeOpensTheDiaryAndFillsTheMoney) {
    Qivmanager::getInstance()->debugUnlockEnabled = true;
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    struct Case {
        // An ordinary sum with an empty diary, one below the money limit with a part-filled diary,
        // and both already at their limits, where the unlock must change neither.
        int money, diaryNum;
    } cases[] = {{500, 0}, {999998, 5}, {999999, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        ResetState();
        SetMoney(c.money);
        // The diary count is raised one entry at a time to the number the case wants.
        for (int i = 0; i < c.diaryNum; ++i) gm()->AddDiaryNum();
        for (int t = 0; t < NEET_TYPE_COUNT; ++t) store->setIntegerForKey(NeetDefeatKey(t), 0);
        // A type defeated seven times keeps its count.
        store->setIntegerForKey(NeetDefeatKey(12), 7);
        // Writes the zeros to the file before the tap, so that the ones read back at the end can
        // only come from the unlock.
        store->flush();
        log_.clear();
        Open();

        engine::Sprite* area = COptionWindow::FindUnlockArea();
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->getPictureName(), "");
        EXPECT_EQ(area->getContentSize().width, 200.0f);
        EXPECT_EQ(area->getContentSize().height, 50.0f);
        EXPECT_EQ(area->getPosition(), kUnlockArea);
        EXPECT_EQ(area->getGlobalZOrder(), 70.0f);
        EXPECT_TRUE(area->getColor() == (engine::Color3B{255, 255, 0}));

        // Just outside its box: nothing.
        Tap(*window_, {kUnlockArea.x, kUnlockArea.y + 26});
        // The touch was at y = 426, one above the top edge at 425, so even the case with 500 money
        // keeps its sum.
        EXPECT_EQ(gm()->GetMoney(), c.money);

        // Twice: the diary stops at its sixteenth entry.
        Tap(*window_, kUnlockArea);
        Tap(*window_, kUnlockArea);
        EXPECT_EQ(gm()->GetMoney(), 999999);
        EXPECT_EQ(gm()->GetDiaryNum(), 16);
        EXPECT_EQ(std::count(log_.begin(), log_.end(), "OPEN ALL ZUKAN AND DIARY"), 2);
        EXPECT_TRUE(TakeSounds().empty()) << "not a row";
        // Committed: another reader of the file sees every type met.
        engine::SettingsStore reader(store->getPath());
        // Types at zero become 1 and stay there after the second tap, while type 12 keeps its 7:
        // the unlock marks a type as met and does not add to a count.
        for (int t = 0; t < NEET_TYPE_COUNT; ++t)
            EXPECT_EQ(reader.getIntegerForKey(NeetDefeatKey(t)), t == 12 ? 7 : 1) << t;

        // The area has no picture but is still a sprite on the layer, so it must go together with
        // the window's other sprites.
        window_->RemoveSprite();
        EXPECT_EQ(COptionWindow::FindUnlockArea(), nullptr);
        window_.reset();
    }
}

}  // namespace
}  // namespace ui_test
