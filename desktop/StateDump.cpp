/*
 * Writes a snapshot of the running game as one JSON object, for comparing runs. buildStateDump
 * opens the root object and passes a single JsonWriter through the helpers, which add their own
 * keys to it, so they must run before the root is closed and their order is the order of the keys.
 * Some sections are left out when their subject does not exist, while others stay with null or an
 * empty array. Whether the numbers were all finite is known only at the end, from the writer
 * itself.
 */
#include "desktop/StateDump.h"

#include "actors/CMother.h"
#include "actors/CNeetBase.h"
#include "app/CGameMain.h"
#include "desktop/JsonWriter.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Missing.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "offer/QivADVideoBTN.h"
#include "offer/QivADVideoLayer.h"
#include "offer/QivUpdateNode.h"
#include "offer/Qivmanager.h"
#include "state/GameManager.h"
#include "ui/CIconManager.h"
#include "ui/COptionWindow.h"
#include "zukan/CNeetDetail.h"
#include "zukan/CZukanWindow.h"

namespace pelko {
namespace {

// Walks from the node up to the root, since a node's own flag stays true when only a parent is
// hidden. One hidden ancestor is enough for false.
bool effectivelyVisible(const engine::Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void writeSprites(JsonWriter& j, engine::Scene* scene) {
    j.beginArray();
    std::vector<engine::Node*> order;
    // Without a scene the list stays empty and the dump gets an empty array.
    if (scene) engine::collectVisitOrder(scene, order, false);
    for (engine::Node* n : order) {
        // Nodes of other types are passed over, but the sprites keep their place in the visit
        // order relative to each other.
        auto* s = dynamic_cast<engine::Sprite*>(n);
        if (!s) continue;
        j.beginObject();
        j.key("name");
        j.value(s->getPictureName());
        j.key("sheet");
        j.value(s->isSheetFrame());
        j.key("missing");
        j.value(s->isMissing());
        j.key("x");
        j.value(s->getPositionX());
        j.key("y");
        j.value(s->getPositionY());
        j.key("z");
        j.value(s->getGlobalZOrder());
        j.key("w");
        j.value(s->getContentSize().width);
        j.key("h");
        j.value(s->getContentSize().height);
        j.key("visible");
        j.value(effectivelyVisible(s));
        j.key("opacity");
        j.value(s->getOpacity());
        j.key("scaleX");
        j.value(s->getScaleX());
        j.key("scaleY");
        j.value(s->getScaleY());
        j.key("rotation");
        j.value(s->getRotation());
        j.key("flipX");
        j.value(s->isFlippedX());
        j.key("additive");
        j.value(s->isAdditive());
        j.key("color");
        j.beginArray();
        const engine::Color3B& c = s->getColor();
        // The channels are widened to int, so they go out as three numbers in the order red,
        // green, blue.
        for (int channel : {c.r, c.g, c.b}) j.value(channel);
        j.endArray();
        j.endObject();
    }
    j.endArray();
}

// GameManager's fields by their own names, once the main scene has loaded the game into them
// (before that they hold no defined value).
void writeState(JsonWriter& j) {
    GameManager* gm = GameManager::GetInstance();
    j.key("state");
    j.beginObject();
    // The type of v selects the JsonWriter overload, which is why enums are cast to int and times
    // to long long at the calls below.
    auto field = [&](const char* name, auto v) {
        j.key(name);
        j.value(v);
    };
    field("money", gm->GetMoney());
    field("exp", gm->GetExp());
    field("socialReturnLevel", gm->GetSocialReturnLevel());
    field("equipWeapon", static_cast<int>(gm->GetEquipWeapon()));
    j.key("weaponLv");
    j.beginArray();
    for (int w = 0; w < GameManager::WEAPON_COUNT; ++w)
        j.value(gm->GetWeaponLv(static_cast<GameManager::WEAPON_TYPE>(w)));
    j.endArray();
    field("nowSelectFood", static_cast<int>(gm->GetNowSelectFood()));
    j.key("foodSelectNum");
    j.beginArray();
    for (int f = 0; f < GameManager::FOOD_COUNT; ++f) j.value(gm->GetFoodSelectNum(f));
    j.endArray();
    field("canCreateNeet", gm->GetCanCreateNeet());
    field("createStartTime", static_cast<long long>(gm->GetCreateStartTime()));
    field("createTimeMax", gm->GetCreateTimeMax());
    field("createTiming", gm->GetCreateTiming());
    field("createNeetCount", gm->GetCreateNeetCount());
    field("diaryNum", gm->GetDiaryNum());
    field("waitSoul", gm->GetWaitSoul());
    field("zukanPage", gm->GetZukanPage());
    field("diaryPage", gm->GetDiaryPage());
    field("pageType", static_cast<int>(gm->GetPageType()));
    field("isOpenMenu", gm->GetIsOpenMenu());
    field("bgm", gm->GetBgm());
    field("se", gm->GetSe());
    field("push", gm->GetPush());
    field("whiteMoney", gm->GetIsWhiteMoney());
    field("isEndingSprite", gm->GetIsEndingSprite());
    field("isGameMain", gm->GetIsGameMain());
    field("noNewNeetCount", gm->GetNoNewNeetCount());
    field("startTime", static_cast<long long>(gm->GetStartTime()));
    j.endObject();
}

// The live NEETs by registry slot, then how many souls and effects the registries hold.
void writeActors(JsonWriter& j) {
    GameManager* gm = GameManager::GetInstance();
    j.key("neets");
    j.beginArray();
    for (int i = 0; i < GameManager::NEET_SLOTS; ++i) {
        const CNeetBase* neet = gm->GetNeetPtr(i);
        // Empty slots are skipped, so the position in the array is not the slot number. NEETs in
        // slots 0 and 3 give two objects, with "slot" 0 and 3.
        if (neet == nullptr) continue;
        const engine::Sprite* sprite = neet->GetNeesSprite();
        j.beginObject();
        j.key("slot");
        j.value(i);
        j.key("type");
        j.value(neet->GetNeetType());
        j.key("life");
        j.value(neet->GetLife());
        j.key("state");
        j.value(static_cast<int>(neet->GetNeetState()));
        j.key("x");
        // A NEET without a sprite still gets all its keys, with zeros for position and opacity, so
        // the objects keep one shape.
        j.value(sprite ? sprite->getPositionX() : 0.0f);
        j.key("y");
        j.value(sprite ? sprite->getPositionY() : 0.0f);
        j.key("opacity");
        j.value(sprite ? sprite->getOpacity() : 0);
        j.key("runAwayTime");
        j.value(neet->GetRunAwayTime());
        j.key("kareTime");
        j.value(neet->GetKareTime());
        j.endObject();
    }
    j.endArray();
    int souls = 0;
    // Each comparison adds 1 for a filled slot and 0 for an empty one.
    for (int i = 0; i < GameManager::SOUL_SLOTS; ++i) souls += gm->GetSoulPtr(i) != nullptr;
    int attackEffects = 0;
    int alphaEffects = 0;
    // Both effect registries have EFFECT_SLOTS entries, so one loop counts them side by side.
    for (int i = 0; i < GameManager::EFFECT_SLOTS; ++i) {
        attackEffects += gm->GetAttackEffectPtr(i) != nullptr;
        alphaEffects += gm->GetAlphaEffectPtr(i) != nullptr;
    }
    j.key("souls");
    j.value(souls);
    j.key("attackEffects");
    j.value(attackEffects);
    j.key("alphaEffects");
    j.value(alphaEffects);
}

// Where the mother is and what she is doing, while she exists.
void writeMother(JsonWriter& j) {
    const CMother* mother = GameManager::GetInstance()->GetMotherData();
    // Without a mother the "mother" key is missing altogether, not null.
    if (mother == nullptr) return;
    const engine::Sprite* sprite = mother->GetMotherSprite();
    j.key("mother");
    j.beginObject();
    j.key("x");
    j.value(sprite->getPositionX());
    j.key("y");
    j.value(sprite->getPositionY());
    j.key("actionMode");
    j.value(mother->GetActionMode());
    j.key("weaponStep");
    j.value(mother->GetWeaponStep());
    j.endObject();
}

// The menu bar's open window; "none" before the menu bar exists.
const char* openWindowName() {
    const CIconManager* icons = gameMainPtr ? gameMainPtr->GetIconManager() : nullptr;
    if (icons == nullptr) return "none";
    // An open type outside these four, such as no window at all, reads as "none".
    switch (icons->GetOpenType()) {
        case CIconManager::ICON_FOOD:
            return "food";
        case CIconManager::ICON_WEAPON:
            return "weapon";
        case CIconManager::ICON_ZUKAN:
            return "zukan";
        case CIconManager::ICON_OPTION:
            return "option";
        default:
            return "none";
    }
}

// What the encyclopedia shows, while it is the open window.
void writeZukan(JsonWriter& j) {
    const CIconManager* icons = gameMainPtr ? gameMainPtr->GetIconManager() : nullptr;
    if (icons == nullptr || icons->GetOpenType() != CIconManager::ICON_ZUKAN) return;
    // The static_cast holds only because the open type was checked just above. It relies on the
    // icon manager keeping a CZukanWindow under ICON_ZUKAN; the null check covers a window that is
    // not there.
    const auto* zukan = static_cast<const CZukanWindow*>(icons->GetWindow());
    if (zukan == nullptr) return;
    GameManager* gm = GameManager::GetInstance();
    const bool neetTab = gm->GetPageType() == GameManager::ZUKAN;
    const CNeetDetail* detail = zukan->GetNeetDetail();
    j.key("zukan");
    j.beginObject();
    j.key("tab");
    j.value(static_cast<int>(gm->GetPageType()));
    j.key("page");
    // The two tabs keep separate page numbers, so the tab decides which one is reported.
    j.value(neetTab ? gm->GetZukanPage() : gm->GetDiaryPage());
    j.key("view");
    // A visible list wins whatever the tab. Once it is hidden, the tab tells which kind of entry
    // has taken its place.
    j.value(!zukan->GetIsListHidden() ? "list" : neetTab ? "detail" : "diary");
    j.key("detailType");
    if (detail != nullptr) {
        j.value(detail->GetNeetType());
    } else {
        j.null();
    }
    j.key("diaryIndex");
    // The index is written only while a diary entry is on view. In the list or on the NEET tab the
    // key stays, with null.
    if (zukan->GetIsListHidden() && !neetTab) {
        j.value(zukan->GetDiaryIndex());
    } else {
        j.null();
    }
    j.key("ending");
    j.value(zukan->GetIsEnding());
    j.endObject();
}

// The options window's settings and touch state, while it is open.
void writeOptions(JsonWriter& j) {
    const CIconManager* icons = gameMainPtr ? gameMainPtr->GetIconManager() : nullptr;
    // The cast itself tells whether the options are open: no menu bar, no window and a window of
    // another type all end as null. writeZukan asks for the open type instead.
    const auto* options = icons ? dynamic_cast<const COptionWindow*>(icons->GetWindow()) : nullptr;
    if (options == nullptr) return;
    GameManager* gm = GameManager::GetInstance();
    j.key("options");
    j.beginObject();
    j.key("bgm");
    j.value(gm->GetBgm());
    j.key("se");
    j.value(gm->GetSe());
    j.key("push");
    j.value(gm->GetPush());
    j.key("touchedRow");
    j.value(options->GetTouchedRow());
    j.key("unlockArea");
    j.value(COptionWindow::FindUnlockArea() != nullptr);
    j.endObject();
}

// The reward-video offer, once the main scene has loaded its cooldown.
void writeOffer(JsonWriter& j) {
    const Qivmanager* qiv = Qivmanager::getInstance();
    const QivUpdateNode* node = qiv->updateNode;
    // The update node marks the offer as loaded; until it exists the whole "offer" key is left
    // out.
    if (node == nullptr) return;
    const QivADVideoBTN* button = nullptr;
    bool prompt = false;
    if (qiv->hostLayer != nullptr) {
        // The button and the prompt are recognised by type among the layer's direct children. If
        // there were several buttons, the last one would be reported.
        for (engine::Node* child : qiv->hostLayer->getChildren()) {
            if (auto* b = dynamic_cast<const QivADVideoBTN*>(child)) button = b;
            if (dynamic_cast<const QivADVideoLayer*>(child)) prompt = true;
        }
    }
    j.key("offer");
    j.beginObject();
    j.key("coolDownTotal");
    j.value(node->coolDownTotal);
    j.key("coolDownElapsed");
    j.value(node->coolDownElapsed);
    j.key("offerShown");
    j.value(qiv->offerShown);
    j.key("button");
    // No button gives null here, while the prompt below is a plain true or false.
    if (button != nullptr) {
        j.beginObject();
        j.key("x");
        j.value(button->buttonSprite->getPositionX());
        j.key("closing");
        j.value(button->closing);
        j.endObject();
    } else {
        j.null();
    }
    j.key("prompt");
    j.value(prompt);
    j.key("rewardSpawnCount");
    j.value(qiv->rewardSpawnCount);
    j.endObject();
}

}  // namespace

// Passes an empty list and leaves the video at its default, so "notifications" is an empty array
// and "video" is null.
std::string buildStateDump(const std::vector<std::string>& hostCommands, bool& finite) {
    return buildStateDump(hostCommands, {}, finite);
}

std::string buildStateDump(const std::vector<std::string>& hostCommands,
                           const std::vector<DumpNotification>& notifications, bool& finite,
                           std::optional<float> videoRemaining) {
    engine::Director* d = engine::Director::getInstance();
    JsonWriter j;
    j.beginObject();
    j.key("clock");
    // Whole seconds only; the clock's microsecond part is not in the dump.
    j.value(static_cast<long long>(engine::Clock::now().seconds));
    j.key("frame");
    j.value(static_cast<long long>(d->getFrameCount()));
    j.key("scene");
    engine::Scene* scene = d->getRunningScene();
    // A scene without a name reads the same as no scene at all.
    j.value(scene && !scene->getName().empty() ? scene->getName() : std::string("none"));
    // Only the state section waits for the main scene. The helpers after it run in any case and do
    // their own null checks where a part may not exist yet.
    if (GameManager::GetInstance()->GetMainScene()) writeState(j);
    writeActors(j);
    writeMother(j);
    j.key("window");
    j.value(openWindowName());
    writeZukan(j);
    writeOptions(j);
    writeOffer(j);
    j.key("video");
    // The optional itself tells whether a video plays, so a video with 0 seconds left still gives
    // an object and not null.
    if (videoRemaining) {
        j.beginObject();
        j.key("remaining");
        j.value(*videoRemaining);
        j.endObject();
    } else {
        j.null();
    }

    j.key("notifications");
    j.beginArray();
    for (const DumpNotification& n : notifications) {
        j.beginObject();
        j.key("tag");
        j.value(n.tag);
        j.key("message");
        j.value(n.message);
        j.key("dueClock");
        j.value(static_cast<long long>(n.dueClock));
        j.endObject();
    }
    j.endArray();

    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    j.key("audio");
    j.beginObject();
    j.key("music");
    // An empty name means that no music is set, and becomes null so that it can't be taken for a
    // title.
    if (audio->getMusicName().empty()) {
        j.null();
    } else {
        j.value(audio->getMusicName());
    }
    j.key("musicPlaying");
    j.value(audio->isBackgroundMusicPlaying());
    j.key("musicVolume");
    j.value(audio->getBackgroundMusicVolume());
    j.key("effectsVolume");
    j.value(audio->getEffectsVolume());
    // Taken once and kept, because both arrays below are written from the same list: entry i of
    // "effectVolumes" is the volume of entry i of "effects".
    const auto played = audio->takePlayedEffectsWithVolumes();
    j.key("effects");
    j.beginArray();
    for (const auto& e : played) j.value(e.name);
    j.endArray();
    j.key("effectVolumes");
    j.beginArray();
    for (const auto& e : played) j.value(e.volume);
    j.endArray();
    j.endObject();

    j.key("host");
    j.beginArray();
    for (const auto& c : hostCommands) j.value(c);
    j.endArray();

    j.key("missing");
    j.beginArray();
    for (const auto& m : engine::missingAssets()) j.value(m);
    j.endArray();

    j.key("store");
    j.beginObject();
    for (const auto& e : engine::SettingsStore::getInstance()->entries()) {
        j.key(e.key);
        // Checked before the number reaches the writer, so a stored infinity goes out as the text
        // "inf" and does not clear finite, as an infinite sprite position would.
        if (e.isReal && !std::isfinite(e.real)) {
            // JSON has no infinity or NaN; a stored one is data, not a fault of the state.
            j.value(std::isnan(e.real) ? "nan" : e.real > 0 ? "inf" : "-inf");
        } else if (e.isReal) {
            j.value(e.real);
        } else {
            j.value(static_cast<long long>(e.integer));
        }
    }
    j.endObject();

    // Uses the scene fetched at the start, so the sprites belong to the scene named under "scene".
    j.key("sprites");
    writeSprites(j, scene);
    j.endObject();
    // Set on every call, to true or false, so the caller's earlier value doesn't matter. The text
    // is returned even after a failure, so the caller must test finite before using it; the hosted
    // dump returns 3 and writes no file.
    finite = !j.failed();
    return j.str();
}

}  // namespace pelko
