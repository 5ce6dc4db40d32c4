// No drawn word is hidden: in each window the game lays out, no text the pack drew into a
// picture lies under an opaque pixel of a picture drawn after it. The pack lists where it drew
// text (.assetgen-text); the sprites' places, sizes, flips and draw order are the game's own.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/zukan/ZukanTestFixture.h"

namespace ui_test {
namespace {

namespace fs = std::filesystem;

const engine::Vec2 kWeaponIcon{160, 181}, kFoodIcon{320, 181}, kBookIcon{480, 181}, kOptionIcon{590, 918};
const engine::Vec2 kFirstRow{320, 833};
// Opaque enough to hide what is under it; the grey cover over a row not yet owned (alpha 153)
// dims its words on purpose and lets them through.
constexpr int kOpaque = 200;
// What the game opens over the rest: a window's background over the house and the HUD, a panel
// over a window (quantity and upgrade, the quit question, the reward prompt). The words under
// them are covered on purpose; theirs, and what is drawn over them, are checked.
const std::set<std::string> kCovers = {"UI_common_BG01.png", "UI_zukan_BG01.png", "UI_common_TabBG02.png",
                                       "QivESC.png", "QivADLayerBG.png"};

struct TextBox {
    int x, y, w, h;  // picture pixels from the top left
};

std::string Bare(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::map<std::string, std::vector<TextBox>> ReadTextPlaces(const fs::path& file) {
    std::map<std::string, std::vector<TextBox>> places;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        TextBox b{};
        if (fields >> name >> b.x >> b.y >> b.w >> b.h) places[Bare(name)].push_back(b);
    }
    return places;
}

struct Surface {
    SDL_Surface* s = nullptr;
    explicit Surface(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Surface() { SDL_FreeSurface(s); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    int alpha(int x, int y) const {
        if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
        return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3];
    }
};

// A sprite as the renderer draws it: its picture, its world transform and its draw order.
struct Drawn {
    engine::Sprite* sprite;
    engine::Affine world;
};

void Visit(engine::Node* n, const engine::Affine& parent, std::vector<Drawn>& out) {
    if (!n->isVisible()) return;
    const engine::Affine world = parent * n->getNodeToParentTransform();
    n->sortChildrenIfNeeded();
    const auto& kids = n->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) Visit(kids[i], world, out);
    if (auto* s = dynamic_cast<engine::Sprite*>(n); s && s->getTexture() && s->getOpacity() > 0)
        out.push_back({s, world});
    for (; i < kids.size(); ++i) Visit(kids[i], world, out);
}

class TextClearanceTest : public ZukanUiTest {
public:
    using UiTest::At;
    using UiTest::gm;
    using UiTest::icons_;
    void SetUp() override {
        ZukanUiTest::SetUp();
        if (HasFatalFailure()) return;
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        root_ = fs::path(PELKO_BINARY_DIR) / "assets";
        ASSERT_TRUE(fs::exists(root_ / ".assetgen-text")) << "the pack lists no text places in " << root_;
        places_ = ReadTextPlaces(root_ / ".assetgen-text");
        ASSERT_FALSE(places_.empty());
        gm()->DelHelp();
        gm()->AddPage(0, true);
        gm()->AddPage(0, false);
        StartHud();
        Frame();
    }
    void TearDown() override {
        pictures_.clear();
        ZukanUiTest::TearDown();
    }
    using UiTest::Frame;
    void Press(engine::Vec2 p) {
        Tap(*icons_, p);
        Frame();
    }

    // Whether a sprite with this picture is drawn. The fixture's own list of sprites stays
    // from the first scene, so the scene is walked here.
    bool Shows(const std::string& name) {
        std::vector<Drawn> drawn;
        Visit(gm()->GetMainScene(), engine::Affine{}, drawn);
        return std::any_of(drawn.begin(), drawn.end(),
                           [&](const Drawn& d) { return Bare(d.sprite->getPictureName()) == name; });
    }

    // Every hidden text: "A's text (x, y w×h) under B: n pixels", one a line.
    std::vector<std::string> HiddenText() {
        std::vector<Drawn> drawn;
        Visit(gm()->GetMainScene(), engine::Affine{}, drawn);
        std::stable_sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) {
            return a.sprite->getGlobalZOrder() < b.sprite->getGlobalZOrder();
        });
        std::vector<std::string> found;
        for (size_t i = 0; i < drawn.size(); ++i) {
            auto it = places_.find(Bare(drawn[i].sprite->getPictureName()));
            if (it == places_.end()) continue;
            for (const TextBox& box : it->second) {
                const SDL_Rect text = OnScreen(drawn[i], box);
                for (size_t j = i + 1; j < drawn.size(); ++j) {
                    // The main layer's own HUD and menu bar lie under the fixture's copies of them.
                    if (Same(drawn[i], drawn[j])) continue;
                    const int n = OpaqueOver(drawn[j], text);
                    if (n == 0) continue;
                    // A panel over the window covers what is under it on purpose.
                    if (kCovers.count(Bare(drawn[j].sprite->getPictureName()))) break;
                    std::ostringstream line;
                    line << drawn[i].sprite->getPictureName() << "'s text (" << box.x << ", " << box.y << " "
                         << box.w << "x" << box.h << ") under " << drawn[j].sprite->getPictureName() << " (z "
                         << drawn[j].sprite->getGlobalZOrder() << "): " << n << " pixels";
                    found.push_back(line.str());
                }
            }
        }
        return found;
    }

private:
    // The same control at the same place: the main layer's own HUD and menu bar lie under the
    // fixture's copies, in another state (on or off) or pulsing.
    static bool Same(const Drawn& a, const Drawn& b) {
        auto stem = [](const std::string& name) {
            std::string s = name.substr(0, name.rfind('.'));
            for (const char* state : {"_on", "_off"}) {
                const size_t n = std::string(state).size();
                if (s.size() > n && s.compare(s.size() - n, n, state) == 0) return s.substr(0, s.size() - n);
            }
            return s;
        };
        const engine::Vec2 p = a.sprite->getPosition(), q = b.sprite->getPosition();
        return p.x == q.x && p.y == q.y &&
               stem(a.sprite->getPictureName()) == stem(b.sprite->getPictureName());
    }

    // The text's box in screen pixels, y down from the top (the screen is 1136 high).
    static SDL_Rect OnScreen(const Drawn& d, const TextBox& b) {
        const engine::Size size = d.sprite->getContentSize();
        float x0 = static_cast<float>(b.x), x1 = static_cast<float>(b.x + b.w);
        if (d.sprite->isFlippedX()) {
            x0 = size.width - x1;
            x1 = size.width - static_cast<float>(b.x);
        }
        const float y0 = size.height - static_cast<float>(b.y + b.h),
                    y1 = size.height - static_cast<float>(b.y);
        const engine::Vec2 p = d.world.apply({x0, y0}), q = d.world.apply({x1, y1});
        const float left = std::min(p.x, q.x), right = std::max(p.x, q.x);
        const float top = 1136.0f - std::max(p.y, q.y), bottom = 1136.0f - std::min(p.y, q.y);
        const int l = static_cast<int>(std::floor(left)), t = static_cast<int>(std::floor(top));
        return {l, t, static_cast<int>(std::ceil(right)) - l, static_cast<int>(std::ceil(bottom)) - t};
    }

    // How many pixels of the screen rectangle the sprite covers with an opaque pixel of its
    // picture, read from the file its texture came from (a sheet's, for a frame).
    int OpaqueOver(const Drawn& d, const SDL_Rect& r) {
        engine::Sprite* s = d.sprite;
        const Surface* texture = Texture(s->getTexture()->getPath());
        // A sprite scaled to nothing (an empty gauge) covers nothing and has no inverse.
        const engine::Affine& w = d.world;
        if (!texture->s || std::abs(w.a * w.d - w.b * w.c) < 1e-6f) return 0;
        const engine::Affine back = d.world.inverse();
        const engine::Size size = s->getContentSize();
        const engine::Size trimmed = s->getTrimmedSize();
        const engine::Rect& region = s->getTextureRect();
        // The trimmed picture's place in the content, as the renderer puts it.
        const float x0 = (size.width - trimmed.width) / 2.0f + s->getOffset().x;
        const float y0 = (size.height - trimmed.height) / 2.0f + s->getOffset().y;
        int n = 0;
        for (int y = std::max(0, r.y); y < std::min(1136, r.y + r.h); ++y) {
            for (int x = std::max(0, r.x); x < std::min(640, r.x + r.w); ++x) {
                engine::Vec2 c =
                    back.apply({static_cast<float>(x) + 0.5f, 1136.0f - static_cast<float>(y) - 0.5f});
                if (s->isFlippedX()) c.x = size.width - c.x;
                const float lx = c.x - x0, ly = c.y - y0;
                if (!(lx >= 0 && ly >= 0 && lx < trimmed.width && ly < trimmed.height)) continue;
                const int px = static_cast<int>(lx);
                const int py =
                    std::min(static_cast<int>(trimmed.height) - 1, static_cast<int>(trimmed.height - ly));
                // A turned frame is stored a quarter turn clockwise: its left column is the top row.
                const int tx = static_cast<int>(region.origin.x) +
                               (s->isTextureRectRotated() ? static_cast<int>(trimmed.height) - 1 - py : px);
                const int ty = static_cast<int>(region.origin.y) + (s->isTextureRectRotated() ? px : py);
                if (texture->alpha(tx, ty) >= kOpaque) ++n;
            }
        }
        return n;
    }

    const Surface* Texture(const std::string& path) {
        auto it = pictures_.find(path);
        if (it == pictures_.end()) it = pictures_.emplace(path, std::make_unique<Surface>(path)).first;
        return it->second.get();
    }

    fs::path root_;
    std::map<std::string, std::vector<TextBox>> places_;
    std::map<std::string, std::unique_ptr<Surface>> pictures_;
};

struct Screen {
    const char* name;
    std::function<void(TextClearanceTest&)> open;
    const char* shown;  // a picture only that screen shows
};

TEST_F(TextClearanceTest, NoWindowHidesTheWordsOfAPictureUnderAnother) {
    using T = TextClearanceTest;
    const Screen screens[] = {
        {"house", [](T&) {}, "UI_common_BG02.png"},
        {"food", [](T& t) { t.Press(kFoodIcon); }, "UI_esa_list05.png"},
        {"food quantity",
         [](T& t) {
             t.Press(kFoodIcon);
             t.Press(kFirstRow);
         },
         "UI_esa_tab_button03_off.png"},
        {"weapon",
         [](T& t) {
             t.gm()->AddWeaponLv(GameManager::TYPE_B);
             t.Press(kWeaponIcon);
         },
         "UI_weapon_list02.png"},
        {"weapon upgrade",
         [](T& t) {
             t.Press(kWeaponIcon);
             t.Press({573, 834});
         },
         "UI_weapon_tab_button01_off.png"},
        {"options", [](T& t) { t.Press(kOptionIcon); }, "UI_config_list04.png"},
        {"encyclopedia", [](T& t) { t.Press(kBookIcon); }, "UI_zukan_pagemark.png"},
        {"detail",
         [](T& t) {
             engine::SettingsStore::getInstance()->setIntegerForKey("defeat1", 3);
             t.Press(kBookIcon);
             t.Press({221, 806});
             t.Frame();
         },
         "UI_zukan_neetBG02.png"},
        {"diary",
         [](T& t) {
             t.gm()->AddDiaryNum();
             t.gm()->SetPageType(GameManager::DIARY);
             t.Press(kBookIcon);
         },
         "UI_zukan_nikkiBG01.png"},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        // A fresh scene each: a window closed by the next one's set-up could leave its pictures.
        TearDown();
        ASSERT_NO_FATAL_FAILURE(SetUp());
        s.open(*this);
        ASSERT_TRUE(Shows(s.shown)) << s.name << " is not on screen";
        const std::vector<std::string> hidden = HiddenText();
        std::string all;
        for (const std::string& h : hidden) all += "\n  " + h;
        EXPECT_TRUE(hidden.empty()) << s.name << ":" << all;
    }
}

}  // namespace
}  // namespace ui_test
