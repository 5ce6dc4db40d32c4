/*
 * Stands in for the phone's ad hosts: calls from the ad classes arrive by class, method and
 * signature, and the handlers show, hide or rebuild nodes of one shared Overlay. The constructor
 * defines the handlers, so they are in place before startDemo prepares and shows the ads. A
 * full-window ad leaves two handles in the Overlay, and a click sends them back along the host's
 * close route. The per-frame update moves the Overlay to the running scene and turns the closing
 * of a game window into a request to the ad manager, whose gate decides whether an interstitial
 * appears.
 */
#include "desktop/DesktopAds.h"

#include <string>
#include <vector>

#include "app/CGameMain.h"
#include "desktop/BlockText.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/host/HostBridge.h"
#ifdef PELKO_HAVE_JNI
#include "jni/Exports.h"
#endif
#include "lumo/ads/AdCloseCallbacks.h"
#include "lumo/ads/AdController.h"
#include "lumo/ads/AdHostCall.h"
#include "lumo/ads/AdManager.h"
#include "lumo/ads/admob/AdAdMobAdaptor.h"
#include "lumo/ads/admob/AdAdMobInterstitial.h"
#include "lumo/ads/imobile/AdIMobileIconMulti.h"
#include "state/GameManager.h"
#include "ui/CIconManager.h"

namespace pelko {
namespace {

constexpr float kZ = 5000;  // above everything the game draws
constexpr float kDesignW = 640, kDesignH = 1136;
constexpr float kBannerH = 100;
// Six icons take 576 of the 640 points across; a seventh would not fit, hence the limit of 6 where
// the row is prepared.
constexpr float kIconSide = 96;
// Each window close adds this to the manager's gate: an interstitial every few closes.
constexpr int kCloseWeight = 3;

const engine::Color4B kInk{255, 255, 255, 255};

engine::LayerColor* block(engine::Node* parent, float x, float y, float w, float h, engine::Color4B c,
                          float z = kZ) {
    engine::LayerColor* b = engine::LayerColor::create(c, w, h);
    b->setPosition(x, y);
    b->setGlobalZOrder(z);
    parent->addChild(b);
    return b;
}

// Centres the text on cx, while y is its bottom edge. The default z is one above block's, so the
// text lands on top of its own background.
void label(engine::Node* parent, const std::string& text, float cx, float y, float cell, float z = kZ + 1) {
    engine::Node* t = createBlockText(text, cell, kInk, z);
    t->setPosition(cx - blockTextWidth(text, cell) / 2, y);
    parent->addChild(t);
}

// Null when the argument is missing or is not an int, so a handler can drop a malformed call. The
// pointer reaches into args and must not outlive the call.
const int* intArg(const std::vector<engine::HostValue>& args, size_t i) {
    return i < args.size() ? std::get_if<int>(&args[i]) : nullptr;
}

// The view's frame in pixels and the design area, to turn the hosts' pixels back into points.
engine::Size frame() {
    // Without a view the design size stands in, which makes the scale 1 and the band 0 and keeps
    // the divisions by the frame's size valid.
    engine::GLView* v = engine::Director::getInstance()->getOpenGLView();
    return v ? v->getFrameSize() : engine::Size(kDesignW, kDesignH);
}

}  // namespace

// The placeholders, one node each, kept on whichever scene runs.
struct DesktopAds::Overlay {
    engine::Node* root = nullptr;
    engine::Node* top = nullptr;
    engine::Node* bottom = nullptr;
    // The icon row and the trigger stay null until their prepare call has given a size and place,
    // so the show and hide handlers test them first.
    engine::Node* icons = nullptr;
    engine::Node* trigger = nullptr;
    engine::Node* interstitial = nullptr;
    // The two handles of the latest showInterstitial call, kept to be returned when it is closed.
    int closeAdaptor = 0, closeDelegate = 0;
    int iconCount = 0;
    // The row's upper edge in design points, measured from the bottom of the screen.
    float iconTop = 0;

    Overlay() {
        root = engine::Node::create();
        // This reference keeps the placeholders alive while no scene holds them; the destructor
        // gives it back. The root must exist before strip is called, which adds to it.
        root->retain();
        top = strip("ADMOB BANNER (TOP)", kDesignH - kBannerH);
        bottom = strip("ADMOB BANNER (BOTTOM)", 0);
        interstitial = engine::Node::create();
        // Over the other placeholders too.
        block(interstitial, 0, 0, kDesignW, kDesignH, {20, 20, 60, 235}, kZ + 10);
        label(interstitial, "INTERSTITIAL AD", kDesignW / 2, 640, 8, kZ + 11);
        label(interstitial, "CLICK TO CLOSE", kDesignW / 2, 520, 5, kZ + 11);
        interstitial->setVisible(false);
        root->addChild(interstitial);
    }
    ~Overlay() {
        root->removeFromParent();
        root->release();
    }
    engine::Node* strip(const char* text, float y) {
        engine::Node* n = engine::Node::create();
        block(n, 0, y, kDesignW, kBannerH, {200, 120, 0, 220});
        // Letters are 5 cells high, 20 points at a cell of 4, so taking off 10 centres them in the
        // strip.
        label(n, text, kDesignW / 2, y + kBannerH / 2 - 10, 4);
        n->setVisible(false);
        root->addChild(n);
        return n;
    }
    // Replaces the old row with a hidden one, so preparing again while the icons are up hides them
    // until the next show call.
    void buildIcons() {
        if (icons) icons->removeFromParent();
        icons = engine::Node::create();
        // Equal gaps between the icons and at both edges. Four icons leave 640 - 384 = 256 points
        // for 5 gaps of 51.2, so they start at 51.2, 198.4, 345.6 and 492.8.
        const float gap = (kDesignW - iconCount * kIconSide) / (iconCount + 1);
        for (int i = 0; i < iconCount; ++i) {
            const float x = gap + i * (kIconSide + gap);
            block(icons, x, iconTop - kIconSide, kIconSide, kIconSide, {0, 140, 90, 220});
            label(icons, "ICON", x + kIconSide / 2, iconTop - kIconSide / 2 - 8, 4);
        }
        icons->setVisible(false);
        root->addChild(icons);
    }
    // Takes the top edge, whereas block and label work from the bottom, hence yTop - h. The new
    // trigger is hidden until showTrigger.
    void placeTrigger(float x, float yTop, float w, float h) {
        if (trigger) trigger->removeFromParent();
        trigger = engine::Node::create();
        block(trigger, x, yTop - h, w, h, {170, 0, 120, 220});
        label(trigger, "AP", x + w / 2, yTop - h / 2 - 10, 4);
        trigger->setVisible(false);
        root->addChild(trigger);
    }
};

struct DesktopAds::Closed : AdInterstitialDelegate {
    void onClosed() override { engine::log("ads", "ads: the interstitial was closed"); }
};

DesktopAds::DesktopAds(engine::InProcessHost& host) : overlay_(std::make_unique<Overlay>()) {
    defineHost(host);
    listener_ = engine::EventListenerTouchOneByOne::create();
    // The listener is kept by a bare pointer, so it is retained here and released in the
    // destructor.
    listener_->retain();
    listener_->setSwallowTouches(true);
    // While the interstitial is up it takes every touch; a click (press and release) closes it.
    listener_->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        return overlay_->interstitial->isVisible();
    };
    listener_->onTouchEnded = [this](engine::Touch*, engine::Event*) { closeInterstitial(); };
    // Registered by priority and not by node, so it belongs to no scene and stays in force when
    // scenes change.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener_,
                                                                                             -1000);
}

// The manager holds a bare pointer to the interstitial and the listener's functions hold this, so
// both ties are cut before the members go. overlay_ is declared first and so destroyed last, after
// the ad objects.
DesktopAds::~DesktopAds() {
    AdManager::GetInstance()->SetInterstitial(nullptr);
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
    listener_->release();
}

void DesktopAds::defineHost(engine::InProcessHost& host) {
    using Args = std::vector<engine::HostValue>;
    // The handlers keep this bare pointer, so they may be called only while this object lives.
    Overlay* o = overlay_.get();
    // Wraps a handler that returns nothing into the form the host wants, with an empty value as
    // the result.
    auto show = [&host](const char* cls, const char* method, const char* sig,
                        std::function<void(const Args&)> fn) {
        host.define(cls, method, sig, [fn](const Args& args) -> engine::HostValue {
            fn(args);
            return std::monostate{};
        });
    };
    const char* admob = lumo::AD_ADMOB_CLASS;
    // Nothing to prepare: the strips and the interstitial are built with the Overlay.
    for (const char* m : {"prepareAdMobBannerTop", "prepareAdMobBannerBottom", "prepareInterstitial"})
        show(admob, m, "(Ljava/lang/String;)V", [](const Args&) {});
    show(admob, "showTop", "()V", [o](const Args&) { o->top->setVisible(true); });
    show(admob, "hideTop", "()V", [o](const Args&) { o->top->setVisible(false); });
    show(admob, "showBottom", "()V", [o](const Args&) { o->bottom->setVisible(true); });
    show(admob, "hideBottom", "()V", [o](const Args&) { o->bottom->setVisible(false); });
    show(admob, "showInterstitial", "(II)V", [o](const Args& a) {
        const int *self = intArg(a, 0), *delegate = intArg(a, 1);
        // Without both handles the close could not be reported back, so the ad is not shown at
        // all.
        if (!self || !delegate) return;
        o->closeAdaptor = *self;
        o->closeDelegate = *delegate;
        o->interstitial->setVisible(true);
    });
    const char* imobile = lumo::AD_IMOBILE_CLASS;
    show(imobile, "prepareAdIMobileIconMulti", "(IIIII)V", [o](const Args& a) {
        const int *y = intArg(a, 3), *count = intArg(a, 4);
        if (!y || !count || *count < 1 || *count > 6) return;
        o->iconCount = *count;
        // Pixels down from the top become points up from the bottom: in a frame 568 high, y = 142
        // gives (568 - 142) / 568 * 1136 = 852.
        o->iconTop = (frame().height - static_cast<float>(*y)) / frame().height * kDesignH;
        o->buildIcons();
    });
    show(imobile, "showAdIMobileIconMulti", "(III)V", [o](const Args&) {
        if (o->icons) o->icons->setVisible(true);
    });
    show(imobile, "hideAdIMobileIconMulti", "(III)V", [o](const Args&) {
        if (o->icons) o->icons->setVisible(false);
    });
    const char* wall = lumo::AD_APPLIPROMOTION_CLASS;
    show(wall, "dispTrigger", "(Ljava/lang/String;Ljava/lang/String;IIII)V", [o](const Args& a) {
        // The indexes follow the signature: two strings come first, so the four ints are arguments
        // 2 to 5.
        const int *x = intArg(a, 2), *y = intArg(a, 3), *w = intArg(a, 4), *h = intArg(a, 5);
        if (!x || !y || !w || !h) return;
        // Back from the trigger's pixels (scaled by width, below any letterbox band) to points.
        const double s = frame().width / kDesignW;
        const double band = (frame().height - kDesignH * s) / 2;
        // In a 1280 × 2400 frame the scale is 2 and the band 64, so x = 200 becomes 100 and y =
        // 264 becomes 1136 - (264 - 64) / 2 = 1036.
        o->placeTrigger(static_cast<float>(*x / s), static_cast<float>(kDesignH - (*y - band) / s),
                        static_cast<float>(*w / s), static_cast<float>(*h / s));
    });
    show(wall, "showTrigger", "(Ljava/lang/String;Ljava/lang/String;)V", [o](const Args&) {
        if (o->trigger) o->trigger->setVisible(true);
    });
    show(wall, "hideTrigger", "(Ljava/lang/String;Ljava/lang/String;)V", [o](const Args&) {
        if (o->trigger) o->trigger->setVisible(false);
    });
}

void DesktopAds::startDemo() {
    banner_ = std::make_unique<lumo::AdController>("demo_banner");
    banner_->addAdAdaptor(new AdAdMobAdaptor("demo-banner-top", 0));
    banner_->addAdAdaptor(new AdAdMobAdaptor("demo-banner-bottom", 1));
    banner_->prepare();
    banner_->show();
    // The row has to be prepared before it is shown, as the show handler does nothing while there
    // is no row.
    icons_ = std::make_unique<AdIMobileIconMulti>(1, 2, 3, true, 1020, 4);
    icons_->prepare();
    icons_->show();
    AdManager::GetInstance()->ShowApplipromotion();
    closed_ = std::make_unique<Closed>();
    interstitial_ = std::make_unique<AdAdMobInterstitial>("demo-interstitial");
    interstitial_->setDelegate(closed_.get());
    interstitial_->prepare();
    AdManager::GetInstance()->SetInterstitial(interstitial_.get());
}

void DesktopAds::update() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // A replaced scene lets go of the overlay (its parent becomes null); the new one takes it.
    if (overlay_->root->getParent() != scene) {
        overlay_->root->removeFromParent();
        if (scene) scene->addChild(overlay_->root);
    }
    const CGameMain* main = GameManager::GetInstance()->GetMainScene();
    const CIconManager* menu = main ? main->GetIconManager() : nullptr;
    // No main scene or no menu counts as no window, so leaving the game with a window open is also
    // taken as a close.
    const bool open = menu && menu->GetOpenType() != CIconManager::ICON_NONE;
    // Acts on the change from open to shut, once per close. Going straight from one window to
    // another does not count, since no frame sees the menu at ICON_NONE.
    if (windowWasOpen_ && !open) {
        AdManager* ads = AdManager::GetInstance();
        const bool shown = ads->ShowInterstitial(kCloseWeight, false);
        engine::log("ads", "ads: a window closed; gate %s, counter %d", shown ? "open" : "shut",
                    ads->interstitialCount);
    }
    windowWasOpen_ = open;
}

void DesktopAds::closeInterstitial() {
    Overlay* o = overlay_.get();
    // Hiding the ad before reporting makes this guard stop a second call, so one showing reports
    // one close.
    if (!o->interstitial->isVisible()) return;
    o->interstitial->setVisible(false);
    // As the phone's host does: the close goes back through the export with the two handles
    // (without the JNI library, posted to the main thread as the export does).
#ifdef PELKO_HAVE_JNI
    Java_jp_co_vandu_pelko_adaptors_AdAdMobAdaptor_onClosedInterstitial(nullptr, nullptr, o->closeAdaptor,
                                                                        o->closeDelegate);
#else
    // Copied because the posted function runs later, when another showing may have replaced the
    // handles.
    const int adaptor = o->closeAdaptor, delegate = o->closeDelegate;
    engine::Director::getInstance()->getScheduler()->performInMainThread(
        [adaptor, delegate] { lumo::AdCloseCallbacks::onClosedAdMobInterstitial(adaptor, delegate); });
#endif
}

}  // namespace pelko
