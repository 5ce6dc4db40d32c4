/*
 * Checks how window input becomes engine input, at two levels. The TouchMapper tests call the
 * mapper directly with a view of a chosen size and compare the design points, phases and ids it
 * returns. The SdlEventsTest cases push made-up SDL events into the queue, let pollEvents drain
 * them, and compare one ordered log. Touch and key listeners and the application's hooks all write
 * to that log, so it also shows the order between them.
 */
#include <gtest/gtest.h>

#include <optional>

#include "SdlTestSupport.h"
#include "engine/backend/sdl/TouchMapper.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

using namespace engine;
using namespace pelko_test;

namespace {

// SHOW_ALL scales by the smaller of the two window-to-design ratios and centres the design area,
// which leaves bars on one axis. No window or backend is needed.
std::unique_ptr<GLView> showAllView(float w, float h) {
    std::unique_ptr<GLView> view(GLView::create("t"));
    view->setDesignResolutionSize(640, 1136, ResolutionPolicy::SHOW_ALL);
    view->setFrameSize(w, h);
    return view;
}

// Window pixel → design point through the letterbox, or dropped on a bar.
TEST(TouchMapperTest, PointerDownMapsThroughTheLetterbox) {
    struct Case {
        float windowW, windowH, px, py;
        std::optional<Vec2> design;
    };
    // The third case worked through: (200 - 160) / 0.5 = 80 across and 1136 - 100 / 0.5 = 936 up.
    // Points exactly on the border, such as x 160 and 480, still count as inside; one pixel
    // further out is dropped.
    const Case cases[] = {
        // Pillarbox: scale 0.5, design area x 160 … 480.
        {640, 568, 320, 284, Vec2(320, 568)},
        {640, 568, 160, 0, Vec2(0, 1136)},
        {640, 568, 480, 568, Vec2(640, 0)},
        {640, 568, 200, 100, Vec2(80, 936)},
        {640, 568, 159, 284, std::nullopt},
        {640, 568, 481, 284, std::nullopt},
        // Letterbox: scale 0.625, design area y 145 … 855.
        {400, 1000, 200, 145, Vec2(320, 1136)},
        {400, 1000, 0, 500, Vec2(0, 568)},
        {400, 1000, 400, 855, Vec2(640, 0)},
        {400, 1000, 200, 144, std::nullopt},
        {400, 1000, 200, 856, std::nullopt},
        // Exactly the design size: identity with y flipped.
        {640, 1136, 10, 20, Vec2(10, 1116)},
        // Twice the design size.
        {1280, 2272, 640, 2272, Vec2(320, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowW << " x " << c.windowH << " at " << c.px << "," << c.py);
        auto view = showAllView(c.windowW, c.windowH);
        TouchMapper mapper;
        auto t = mapper.down({-1, 0}, c.px, c.py, *view);
        // Must stop the test on a mismatch: the code below reads c.design whenever t has a value.
        ASSERT_EQ(t.has_value(), c.design.has_value());
        // The later positions lie in the middle of the first window's design area, so in that
        // window it is the refused start, not the place, that drops them.
        if (!t) {
            // A dropped touch stays dropped: its moves and its end go nowhere.
            EXPECT_FALSE(mapper.move({-1, 0}, 320, 284, *view));
            EXPECT_FALSE(mapper.up({-1, 0}, 320, 284, *view));
            continue;
        }
        EXPECT_EQ(t->phase, TouchMapper::Phase::Began);
        EXPECT_NEAR(t->point.x, c.design->x, 1e-3);
        EXPECT_NEAR(t->point.y, c.design->y, 1e-3);
    }
}

// Only the start of a touch is refused on a bar. Once begun, it follows the pointer anywhere, even
// outside the window, with its point held to the design area's edges.
TEST(TouchMapperTest, BegunTouchIsClampedToTheDesignAreaUntilItEnds) {
    auto view = showAllView(640, 568);
    TouchMapper mapper;
    ASSERT_TRUE(mapper.down({-1, 0}, 320, 284, *view));
    struct Step {
        float px, py;
        Vec2 design;
    };
    // Unclamped, the window pixels give (-120, 536), (1080, 1236) and (280, -64). Each axis is
    // clamped by itself, so the coordinate still in range is kept.
    const Step moves[] = {{100, 300, {0, 536}}, {700, -50, {640, 1136}}, {300, 600, {280, 0}}};
    for (const Step& s : moves) {
        auto t = mapper.move({-1, 0}, s.px, s.py, *view);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->phase, TouchMapper::Phase::Moved);
        EXPECT_NEAR(t->point.x, s.design.x, 1e-3) << s.px << "," << s.py;
        EXPECT_NEAR(t->point.y, s.design.y, 1e-3) << s.px << "," << s.py;
    }
    auto end = mapper.up({-1, 0}, 0, 0, *view);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->phase, TouchMapper::Phase::Ended);
    EXPECT_EQ(end->point, Vec2(0, 1136));
    EXPECT_FALSE(mapper.isActive({-1, 0}));
}

// A touch is known by its pair of numbers, and its id is held from down until up or cancelAll.
TEST(TouchMapperTest, FingersGetDistinctIdsThatAreReused) {
    auto view = showAllView(640, 1136);
    TouchMapper mapper;
    auto a = mapper.down({-1, 0}, 10, 10, *view);
    auto b = mapper.down({7, 100}, 20, 20, *view);
    auto c = mapper.down({7, 101}, 30, 30, *view);
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(a->id, b->id);
    EXPECT_NE(b->id, c->id);
    EXPECT_NE(a->id, c->id);
    // The refused second down must leave the first touch alone: the up that follows still has to
    // find it.
    EXPECT_FALSE(mapper.down({7, 100}, 25, 25, *view)) << "a finger already down began a second touch";
    ASSERT_TRUE(mapper.up({7, 100}, 20, 20, *view));
    auto d = mapper.down({7, 102}, 40, 40, *view);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->id, b->id) << "a free id is reused, so ids stay small";
    // Three are left: a, c and d, since b has ended.
    EXPECT_EQ(mapper.cancelAll().size(), 3u);
    EXPECT_FALSE(mapper.isActive({-1, 0}));
}

// What the dispatcher and the application hooks received, in order.
struct Recorder {
    std::vector<std::string> events;
    EventListenerTouchOneByOne* touch = nullptr;
    EventListenerKeyboard* keys = nullptr;

    // Registers with the Director's dispatcher, so the engine must be running first. The handlers
    // capture `this`, so the object must stay where it was made.
    Recorder() {
        auto* d = Director::getInstance()->getEventDispatcher();
        touch = EventListenerTouchOneByOne::create();
        // Gives entries such as "began 0 320,568": phase, id, then the design point rounded to
        // whole numbers so that float error does not upset the comparison.
        auto name = [](const char* phase, Touch* t) {
            return std::string(phase) + " " + std::to_string(t->getId()) + " " +
                   std::to_string(static_cast<int>(std::lround(t->getLocation().x))) + "," +
                   std::to_string(static_cast<int>(std::lround(t->getLocation().y)));
        };
        // Returning true claims the touch; the later moved, ended and cancelled entries depend on
        // it.
        touch->onTouchBegan = [this, name](Touch* t, Event*) {
            events.push_back(name("began", t));
            return true;
        };
        touch->onTouchMoved = [this, name](Touch* t, Event*) { events.push_back(name("moved", t)); };
        touch->onTouchEnded = [this, name](Touch* t, Event*) { events.push_back(name("ended", t)); };
        touch->onTouchCancelled = [this, name](Touch* t, Event*) { events.push_back(name("cancelled", t)); };
        d->addEventListenerWithFixedPriority(touch, 1);
        keys = EventListenerKeyboard::create();
        // Keys other than back are logged too, so one that wrongly gets through makes the
        // comparison fail.
        keys->onKeyPressed = [this](KeyCode k, Event*) {
            events.push_back(k == KeyCode::KEY_BACK ? "back pressed" : "other pressed");
        };
        keys->onKeyReleased = [this](KeyCode k, Event*) {
            events.push_back(k == KeyCode::KEY_BACK ? "back released" : "other released");
        };
        d->addEventListenerWithFixedPriority(keys, 1);
    }
};

// Writes to the recorder's own list, held by reference, which puts the hooks in sequence with the
// touches. The list must outlive this object.
class HookApp : public Application {
public:
    explicit HookApp(std::vector<std::string>& log) : log_(log) {}
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { log_.push_back("background"); }
    void applicationWillEnterForeground() override { log_.push_back("foreground"); }

private:
    std::vector<std::string>& log_;
};

// Takes window pixels. For a motion event, `button` says which button is held: the left one sets
// its mask and any other value, such as 0, means none.
void pushMouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = button == SDL_BUTTON_LEFT ? SDL_BUTTON_LMASK : 0;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    // SDL_PushEvent returns 1 when the event is queued, 0 when it is filtered out and a negative
    // number on an error.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// SDL gives finger positions as fractions of the window, 0 to 1, not in pixels. The touch device
// is the same for all, so the finger id alone tells them apart.
void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 3;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// A `repeat` other than 0 marks the event as the keyboard's auto-repeat of a held key.
void pushKey(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void pushWindow(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void pushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

class SdlEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        useDummyAudio();
        // At 640 × 568 the scale is 0.5 and the design area spans x 160 to 480; the points
        // expected in these tests follow from that.
        engine_ = std::make_unique<EngineWithBackend>(SdlGraphicsBackend::createOffscreen(640, 568));
        backend_ = engine_->backend();
        ASSERT_NE(backend_, nullptr);
        // The order matters: the recorder needs the engine's dispatcher, and the application needs
        // the recorder's list.
        recorder_ = std::make_unique<Recorder>();
        app_ = std::make_unique<HookApp>(recorder_->events);
    }
    void TearDown() override {
        // Reverse of SetUp: the application goes first because it refers to the recorder's list.
        app_.reset();
        recorder_.reset();
        engine_.reset();
    }

    std::unique_ptr<EngineWithBackend> engine_;
    SdlGraphicsBackend* backend_ = nullptr;
    std::unique_ptr<Recorder> recorder_;
    std::unique_ptr<HookApp> app_;
};

// Pixel (330, 294) becomes (340, 548). The release at x 100 would be -120 and is clamped to 0. The
// last press and release leave no entry, although that release is inside the design area.
TEST_F(SdlEventsTest, MouseDragIsOneTouchInDesignPoints) {
    pushMouse(SDL_MOUSEMOTION, 300, 300, 0, 0);  // no button held: no touch
    pushMouse(SDL_MOUSEBUTTONDOWN, 320, 284);
    pushMouse(SDL_MOUSEMOTION, 330, 294);
    pushMouse(SDL_MOUSEBUTTONDOWN, 330, 294, 0, SDL_BUTTON_RIGHT);  // other buttons are no touch
    pushMouse(SDL_MOUSEBUTTONUP, 100, 284);                         // released over the bar: clamped
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 284);                       // pressed on the bar: dropped
    pushMouse(SDL_MOUSEBUTTONUP, 320, 284);
    EXPECT_TRUE(backend_->pollEvents());
    EXPECT_EQ(recorder_->events,
              (std::vector<std::string>{"began 0 320,568", "moved 0 340,548", "ended 0 0,568"}));
}

// Finger 12 starts at pixel (160, 568), the design area's bottom left corner, so it begins at (0,
// 0). The fingers end in another order than they began, and each keeps its id.
TEST_F(SdlEventsTest, FingersAreTouchesAndTheirMouseEchoesAreIgnored) {
    pushFinger(SDL_FINGERDOWN, 11, 0.5f, 0.5f);
    pushMouse(SDL_MOUSEBUTTONDOWN, 320, 284, SDL_TOUCH_MOUSEID);  // SDL's echo of the finger
    pushFinger(SDL_FINGERDOWN, 12, 0.25f, 1.0f);
    pushFinger(SDL_FINGERMOTION, 11, 0.75f, 0.5f);
    pushMouse(SDL_MOUSEBUTTONUP, 320, 284, SDL_TOUCH_MOUSEID);
    pushFinger(SDL_FINGERUP, 12, 0.25f, 1.0f);
    pushFinger(SDL_FINGERUP, 11, 0.75f, 0.5f);
    EXPECT_TRUE(backend_->pollEvents());
    // 640 × 568 window: x 0.25 → pixel 160, the design area's left edge; x 0.75 → 480, its right.
    EXPECT_EQ(recorder_->events,
              (std::vector<std::string>{"began 0 320,568", "began 1 0,0", "moved 0 640,568", "ended 1 0,0",
                                        "ended 0 640,568"}));
}

TEST_F(SdlEventsTest, EscapeAndAndroidBackAreTheBackKey) {
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE, 1);  // auto-repeat
    pushKey(SDL_KEYUP, SDLK_ESCAPE);
    // Comes without a key down before it, and its release is still reported by itself.
    pushKey(SDL_KEYUP, SDLK_AC_BACK);
    pushKey(SDL_KEYUP, SDLK_a);
    EXPECT_TRUE(backend_->pollEvents());
    EXPECT_EQ(recorder_->events,
              (std::vector<std::string>{"back pressed", "back released", "back released"}));
}

// The touch is cancelled before the background hook runs, at the point where it was last seen.
// Each repeated window event adds nothing.
TEST_F(SdlEventsTest, MinimiseAndRestoreRunTheBackgroundAndForegroundHooksOnce) {
    pushMouse(SDL_MOUSEBUTTONDOWN, 320, 284);
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    pushMouse(SDL_MOUSEBUTTONUP, 320, 284);  // the cancelled touch has no end
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    pushWindow(SDL_WINDOWEVENT_RESTORED);  // also sent when a maximised window is restored
    EXPECT_TRUE(backend_->pollEvents());
    EXPECT_EQ(recorder_->events, (std::vector<std::string>{"began 0 320,568", "cancelled 0 320,568",
                                                           "background", "foreground"}));
}

TEST_F(SdlEventsTest, ClosingRunsTheBackgroundHookThenEnds) {
    pushQuit();
    EXPECT_FALSE(backend_->pollEvents());
    // The queue is empty by now, so the answer has to come from remembered state, and the hook
    // must not run again.
    EXPECT_FALSE(backend_->pollEvents()) << "a closed window stays closed";
    EXPECT_EQ(recorder_->events, (std::vector<std::string>{"background"}));
}

// Minimising has already run the hook, so neither the close nor the quit may add a second
// "background", yet pollEvents must still report the end.
TEST_F(SdlEventsTest, ClosingAMinimisedWindowDoesNotRunTheHookTwice) {
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    pushWindow(SDL_WINDOWEVENT_CLOSE);
    pushQuit();
    EXPECT_FALSE(backend_->pollEvents());
    EXPECT_EQ(recorder_->events, (std::vector<std::string>{"background"}));
}

}  // namespace
