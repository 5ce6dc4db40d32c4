/*
 * Checks how the C++ ad adaptors talk to their Java host: host calls come back as lines of text
 * with class, method, signature and arguments, and the tests compare those lines. The fixture
 * empties the main thread's queue and the call record before a test, sets up a view whose design
 * and frame sizes fix the unit-to-pixel sums, and afterwards fails the test if the JVM printed a
 * warning. Closing events travel the other way, from Java threads through the queue to a delegate,
 * so a test sees them only after it has run the queue itself.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "JvmTestSupport.h"
#include "engine/core/Director.h"
#include "lumo/ads/AdManager.h"
#include "lumo/ads/adcrops/AdAdcropsTaskControll.h"
#include "lumo/ads/adcrops/AdAdcropsWall.h"
#include "lumo/ads/admob/AdAdMobAdaptor.h"
#include "lumo/ads/admob/AdAdMobInterstitial.h"
#include "lumo/ads/imobile/AdIMobileBannerBottom.h"
#include "lumo/ads/imobile/AdIMobileBannerTop.h"
#include "lumo/ads/imobile/AdIMobileIconMulti.h"
#include "lumo/ads/imobile/AdIMobileInterstitial.h"
#include "lumo/ads/imobile/AdImobileCommon.h"
#include "lumo/ads/nend/AdNendBannerBottom.h"
#include "lumo/ads/nend/AdNendBannerTop.h"
#include "lumo/ads/nend/AdNendIconMulti.h"
#include "lumo/ads/nend/AdNendIconSingle.h"
#include "lumo/ads/nend/AdNendInterstitial.h"
#include "lumo/ads/nend/NendIconModule.h"
#include "lumo/ads/promotion/AdAppliPromotionWall.h"
#include "tests/offer/OfferTestSupport.h"

namespace {

using offertest::LogCapture;

// A bare class name, as setStaticBool takes it; the constants below end in a dot so that a method
// name and signature can be appended to give the start of a recorded call.
constexpr const char* kCloser = "jp/co/vandu/pelko/adaptors/AdCloser";
const std::string kAdMob = "jp/co/vandu/pelko/adaptors/AdAdMobAdaptor.";
const std::string kIMobile = "jp/co/vandu/pelko/adaptors/AdIMobileAdaptor.";
const std::string kWall = "jp/co/vandu/pelko/adaptors/AdAppliPromotionWallAdaptor.";
const std::string kAdcrops = "jp/co/vandu/pelko/adaptors/AdAdcropsAdaptor.";
const std::string kNendIcon = "net/nend/NendModule/NendIconModule.";

// Runs the work that other threads have queued for the main thread. The tests call it themselves,
// so they decide when a queued callback may arrive.
void RunMainThreadQueue() {
    engine::Director::getInstance()->getScheduler()->runMainThreadQueue();
}

// One onClosed serves both delegate interfaces, so the same class can watch an interstitial and
// the promotion wall. There is no lock: the fields are meant to be touched on the main thread
// alone, and onMain records whether that held.
class Closes : public AdInterstitialDelegate, public AdAppliPromotionWallDelegate {
public:
    void onClosed() override {
        // Once a call has come from another thread, onMain stays false, so a later call on the
        // right thread cannot hide it.
        onMain = onMain && std::this_thread::get_id() == main;
        ++count;
    }
    // Taken at construction, so the object must be made on the thread that is to receive the
    // callbacks.
    std::thread::id main = std::this_thread::get_id();
    bool onMain = true;
    int count = 0;
};

// The two handles at the end of a recorded call: "..., adaptor, delegate]".
std::pair<int, int> LastTwoInts(const std::string& line) {
    // Only the text after the last opening bracket is read, so a bracket in a signature does no
    // harm. For "showInterstitial(II)V [12, 34]" the rest is "12, 34]", the comma and the bracket
    // become spaces, and the result is {12, 34}.
    std::vector<int> ints;
    std::string rest = line.substr(line.rfind('[') + 1);
    for (char& ch : rest)
        if (ch == ',' || ch == ']') ch = ' ';
    std::istringstream in(rest);
    // Reading stops at the first word that is not a number, so a record with text before its
    // handles, such as "[MEDIA, 12, 34]", would give no numbers at all.
    for (int v; in >> v;) ints.push_back(v);
    EXPECT_GE(ints.size(), 2u) << line;
    // EXPECT_GE lets the function go on after a failure, so this return keeps the indexing below
    // inside the vector.
    if (ints.size() < 2) return {0, 0};
    return {ints[ints.size() - 2], ints.back()};
}

// gtest builds a new fixture for each test, so log_ and outputBefore_ start afresh, while the
// Director and the static fields on the Java side live on between tests. SetUp and TearDown bring
// that shared state back to a known point.
class JniAdTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Marks where this test's share of the JVM output begins, so that TearDown does not blame
        // it for an earlier warning.
        outputBefore_ = jvmtest::jvmOutput().size();
        // The queue runs before the record is emptied, because a callback left over from an
        // earlier test could itself call the host and add a line.
        RunMainThreadQueue();
        jvmtest::takeRecord();
        engine::Director* d = engine::Director::getInstance();
        d->setOpenGLView(engine::GLView::create("ads"));
        // Design units and frame pixels differ, with 1080 / 640 = 1.6875 across and 1920 / 1136 =
        // about 1.69 down, so a position passed on without conversion shows up as a wrong number
        // in the record.
        d->getOpenGLView()->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);
        d->getOpenGLView()->setFrameSize(1080, 1920);
    }
    void TearDown() override {
        RunMainThreadQueue();
        // Taking the record also makes a JNI call, which brings out a warning about an exception
        // left unchecked by the test before the output is read below.
        jvmtest::takeRecord();
        // Static fields outlast the test, and the test of closing from a Java thread counts on
        // true without setting it.
        jvmtest::setStaticBool(kCloser, "closeOnShow", true);
        engine::Director::getInstance()->setOpenGLView(nullptr);
        EXPECT_EQ(jvmtest::jvmOutput().substr(outputBefore_).find("WARNING"), std::string::npos)
            << jvmtest::jvmOutput().substr(outputBefore_);
    }
    size_t outputBefore_ = 0;
    LogCapture log_;
};

// Each operation's calls as the Java host received them; a line ending in "*" is a prefix (the
// handles that follow are checked elsewhere).
TEST_F(JniAdTest, EveryAdaptorOperationReachesItsHostMethodWithItsArguments) {
    // Showing an interstitial must not set off a close here: this test is about outgoing calls and
    // sets no delegates.
    jvmtest::setStaticBool(kCloser, "closeOnShow", false);
    // The second argument picks the banner: 0 leads to the top methods and 1 to the bottom ones.
    // The 7 is neither, and its show is expected to end in showBottom as well.
    AdAdMobAdaptor admobTop("top-unit", 0), admobBottom("bottom-unit", 1), admobOther("other-unit", 7);
    AdAdMobInterstitial admobFull("full-unit");
    AdIMobileBannerTop imTop(11, 22, 33, true);
    AdIMobileBannerBottom imBottom(11, 22, 33, false);
    AdIMobileIconMulti imIcons(11, 22, 33, false, 284, 4);
    AdIMobileInterstitial imFull(11, 22, 33);
    AdNendBannerTop nendTop("key", "spot");
    AdNendBannerBottom nendBottom("key", "spot");
    AdNendIconSingle nendSingle("key", "spot", 1, 2);
    AdNendIconMulti nendMulti("key", "spot", 3, 4);
    AdNendInterstitial nendFull("key", "spot");
    AdAdcropsWall adcrops;
    AdAppliPromotionWall wall("MEDIA", nullptr);
    // An op may make several host calls, and calls lists them in the order they must arrive. An
    // empty list is a check too: that operation must not reach the host.
    struct Case {
        const char* what;
        std::function<void()> op;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"admob 0 prepare",
         [&] { admobTop.prepare(); },
         {kAdMob + "prepareAdMobBannerTop(Ljava/lang/String;)V [top-unit]"}},
        {"admob 0 show", [&] { admobTop.show(); }, {kAdMob + "showTop()V []"}},
        {"admob 0 hide", [&] { admobTop.hide(); }, {kAdMob + "hideTop()V []"}},
        {"admob 1 prepare",
         [&] { admobBottom.prepare(); },
         {kAdMob + "prepareAdMobBannerBottom(Ljava/lang/String;)V [bottom-unit]"}},
        {"admob 1 show", [&] { admobBottom.show(); }, {kAdMob + "showBottom()V []"}},
        {"admob 1 hide", [&] { admobBottom.hide(); }, {kAdMob + "hideBottom()V []"}},
        {"admob 7 show", [&] { admobOther.show(); }, {kAdMob + "showBottom()V []"}},
        {"admob interstitial prepare",
         [&] { admobFull.prepare(); },
         {kAdMob + "prepareInterstitial(Ljava/lang/String;)V [full-unit]"}},
        {"admob interstitial show", [&] { admobFull.show(); }, {kAdMob + "showInterstitial(II)V [*"}},
        {"admob interstitial hide", [&] { admobFull.hide(); }, {}},
        {"imobile top",
         [&] { imTop.prepare(), imTop.show(), imTop.hide(); },
         {kIMobile + "prepareAdIMobileBannerTop(III)V [11, 22, 33]",
          kIMobile + "showAdIMobileBannerTop(III)V [11, 22, 33]",
          kIMobile + "hideAdIMobileBannerTop(III)V [11, 22, 33]"}},
        {"imobile bottom",
         [&] { imBottom.prepare(), imBottom.show(), imBottom.hide(); },
         {kIMobile + "prepareAdIMobileBannerBottom(III)V [11, 22, 33]",
          kIMobile + "showAdIMobileBannerBottom(III)V [11, 22, 33]",
          kIMobile + "hideAdIMobileBannerBottom(III)V [11, 22, 33]"}},
        // 284 of 1136 design units up is three quarters of 1920 pixels down.
        {"imobile icons",
         [&] { imIcons.prepare(), imIcons.show(), imIcons.hide(); },
         {kIMobile + "prepareAdIMobileIconMulti(IIIII)V [11, 22, 33, 1440, 4]",
          kIMobile + "showAdIMobileIconMulti(III)V [11, 22, 33]",
          kIMobile + "hideAdIMobileIconMulti(III)V [11, 22, 33]"}},
        {"imobile interstitial prepare",
         [&] { imFull.prepare(); },
         {kIMobile + "prepareAdIMobileInterstitial(III)V [11, 22, 33]"}},
        {"imobile interstitial show",
         [&] { imFull.show(); },
         {kIMobile + "showAdIMobileInterstitial(III)V [33, *"}},
        {"imobile interstitial hide", [&] { imFull.hide(); }, {}},
        {"imobile pause and resume",
         [] { AdImobileCommon::pause(), AdImobileCommon::resume(); },
         {kIMobile + "pause()V []", kIMobile + "resume()V []"}},
        {"nend only logs",
         [&] {
             // These calls may leave traces in the log, two of which are looked for after the
             // loop, but none in the host's record.
             nendTop.prepare(), nendTop.show(), nendTop.hide(), nendBottom.prepare();
             nendSingle.prepare(), nendSingle.show(), nendMulti.prepare(), nendMulti.hide();
             nendFull.prepare(), nendFull.show(), nendFull.hide();
         },
         {}},
        {"nend icon module",
         [] {
             // The single icon's coordinates go through unchanged, while the multi icon's 284 is
             // turned into pixels from the top: (1136 - 284) / 1136 * 1920 = 1440.
             NendIconModule::createNADIconViewSingle(1.5f, 2.5f),
                 NendIconModule::createNADIconViewMulti(284, 3);
         },
         {kNendIcon + "createIconView(FF)V [1.5, 2.5]",
          kNendIcon + "createNADIconViewMulti(FI)V [1440.0, 3]"}},
        {"adcrops", [&] { adcrops.prepare(), adcrops.show(), adcrops.hide(); }, {kAdcrops + "show()V []"}},
        {"adcrops task",
         [] { AdAdcropsTaskControll::startTask(), AdAdcropsTaskControll::stopTask(); },
         {kAdcrops + "startTask()V []", kAdcrops + "stopTask()V []"}},
        {"applipromotion wall",
         [&] { wall.prepare(), wall.show(), wall.hide(); },
         {kWall + "prepare(Ljava/lang/String;)V [MEDIA]", kWall + "disp(Ljava/lang/String;II)V [MEDIA, *"}},
        {"applipromotion trigger",
         [&] {
             // x and the size are scaled, 460 * 1.6875 = 776.25 and 128 * 1.6875 = 216, and
             // fractions are dropped. y is also turned over, since the host counts from the top:
             // 1136 - 750 = 386 units down, which is about 652.4 of 1920 pixels.
             wall.dispTrigger("TRIG", 460, 750, 128, 128), wall.showTrigger("TRIG"), wall.hideTrigger("TRIG");
         },
         {kWall + "dispTrigger(Ljava/lang/String;Ljava/lang/String;IIII)V [MEDIA, TRIG, 776, 652, 216, 216]",
          kWall + "showTrigger(Ljava/lang/String;Ljava/lang/String;)V [MEDIA, TRIG]",
          kWall + "hideTrigger(Ljava/lang/String;Ljava/lang/String;)V [MEDIA, TRIG]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.op();
        // Taking the record empties it, so each case sees its own calls only. The first case would
        // also show any call made by the constructors above, so the exact size check covers them
        // too.
        const std::vector<std::string> got = jvmtest::takeRecord();
        // A size mismatch ends the whole test, which keeps calls[i] in range in the loop below.
        ASSERT_EQ(got.size(), c.calls.size()) << (got.empty() ? "" : got[0]);
        for (size_t i = 0; i < got.size(); ++i) {
            const std::string& want = c.calls[i];
            // The star is cut off and the rest must stand at position 0 of the recorded line;
            // rfind with a start of 0 looks nowhere else.
            if (!want.empty() && want.back() == '*') {
                EXPECT_EQ(got[i].rfind(want.substr(0, want.size() - 1), 0), 0u) << got[i];
            } else {
                EXPECT_EQ(got[i], want);
            }
        }
    }
    // The capture spans the whole test, so the lines written by all the cases can be looked up
    // here, after the loop. The logged arguments are in design units, such as posy=284, although
    // the host received 1440.
    EXPECT_TRUE(log_.has("AdIMobileIconMulti::prepare in"));
    EXPECT_TRUE(log_.has("AdIMobileIconMulti::prepare out"));
    EXPECT_TRUE(log_.has("AdNendIconSingle::prepare"));
    EXPECT_TRUE(log_.has("AdNend::hide"));
    EXPECT_TRUE(log_.has("NendIconModule::createNADIconViewMulti posy=284.000000"));
    EXPECT_TRUE(
        log_.has("AdAppliPromotionWall::dispTrigger triggerId=TRIG x=460 y=750 width=128 height=128"));
    EXPECT_TRUE(log_.has("AdAppliPromotionWall::hideTrigger out"));
}

TEST_F(JniAdTest, EachAdaptorHasItsNameAndLogsItsArguments) {
    // Building the adaptors is what writes the constructor lines looked for further down, so the
    // arguments here and the values in those lines have to change together.
    const std::pair<std::unique_ptr<lumo::AdBaseAdaptor>, std::string> adaptors[] = {
        {std::make_unique<AdAdMobAdaptor>("u", 0), "AdMob"},
        {std::make_unique<AdAdMobInterstitial>("u"), "admob(interstitial)"},
        {std::make_unique<AdIMobileBannerTop>(1, 2, 3, true), "imobile(top)"},
        {std::make_unique<AdIMobileBannerBottom>(1, 2, 3, false), "imobile(bottom)"},
        {std::make_unique<AdIMobileIconMulti>(1, 2, 3, false, 100, 5), "imobile(icon multi)"},
        {std::make_unique<AdIMobileInterstitial>(1, 2, 3), "imobile(interstitial)"},
        {std::make_unique<AdNendBannerTop>("k", "s"), "nend(top)"},
        {std::make_unique<AdNendBannerBottom>("k", "s"), "nend(bottom)"},
        {std::make_unique<AdNendIcon>("k", "s"), "nend(icon)"},
        {std::make_unique<AdNendIconSingle>("k", "s", 1, 2), "nend(icon single)"},
        {std::make_unique<AdNendIconMulti>("k", "s", 1, 2), "nend(icon multi)"},
        {std::make_unique<AdNendInterstitial>("k", "s"), ""},
        {std::make_unique<AdAdcropsWall>(), "Adcrops (wall)"},
        {std::make_unique<AdAppliPromotionWall>("m", nullptr), "applipromotion (wall)"},
    };
    for (const auto& [adaptor, name] : adaptors) EXPECT_STREQ(adaptor->getName(), name.c_str());
    // Some lines come from shared base classes, such as AdIMobile::AdIMobile and AdNend::AdNend,
    // so a derived adaptor is expected to pass its arguments on to its base as well as log them
    // itself.
    for (const char* line : {
             "AdAdMobAdaptor::AdAdMobAdaptor",
             "AdAdMobInterstitial::AdAdMobInterstitial id=u ",
             "AdIMobile::AdIMobile pubId=1 mediaId=2 spotId=3 testMode=true",
             "AdIMobileBannerTop::AdIMobileBannerTop pubId=1 mediaId=2 spotId=3 testMode=true",
             "AdIMobileBannerBottom::AdIMobileBannerBottom pubId=1 mediaId=2 spotId=3 testMode=false",
             // One line, split to fit. NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
             "AdIMobileIconMulti::AdIMobileIconMulti pubId=1 mediaId=2 spotId=3 testMode=false posy=100 "
             "icon_count=5",
             "AdIMobileInterstitial::AdIMobileInterstitial pubId=1 mediaId=2 spotId=3",
             "AdNend::AdNend apiKey=k spotId=s",
             "AdNendBannerTop::AdNendBannerTop apiKey=k spotId=s",
             "AdNendBannerBottom::AdNendBannerBottom apiKey=k spotId=s",
             "AdNendIcon::AdNendIcon apiKey=k spotId=s",
             "AdNendIconSingle::AdNendIconSingle apiKey=k spotId=s",
             "AdNendIconMulti::AdNendIconMulti apiKey=k spotId=s",
             "AdNendInterstitial::AdNendInterstitial apiKey=k spotId=s",
             "AdAdcropsWall::AdAdcropsWall",
             "AdAppliPromotionWall::AdAppliPromotionWall mediaId=m",
         })
        EXPECT_TRUE(log_.has(line)) << line;
    AdNendIcon icon("k", "s");
    // Positions are kept in the order they were added, so index 1 below is the second one, {3, 4}.
    icon.addIconPos({1.5f, 2.0f});
    icon.addIconPos({3, 4});
    ASSERT_EQ(icon.getIconPositions().size(), 2u);
    EXPECT_FLOAT_EQ(icon.getIconPositions()[1].y, 4);
    EXPECT_TRUE(log_.has("AdNendIcon::addIconPos x=1.500000 y=2.000000"));
    EXPECT_FALSE(AdAdcropsWall().isPendingMode());
}

// The Java host closes each interstitial on a thread of its own, as an ad network's UI would;
// the delegate hears of it on the main thread when its queue runs, and not before.
TEST_F(JniAdTest, AnInterstitialClosedFromAJavaThreadReachesItsDelegateOnTheMainThread) {
    // Made on the main thread, whose id each of them stores for the check in onClosed.
    Closes admobClosed, imobileClosed, wallClosed;
    AdAdMobInterstitial admob("unit");
    admob.setDelegate(&admobClosed);
    AdIMobileInterstitial imobile(1, 2, 3);
    imobile.setDelegate(&imobileClosed);
    AdAppliPromotionWall wall("MEDIA", &wallClosed);
    // With closeOnShow at its usual true, these calls also set off the closes. Their order matters
    // further down, where shown[0] is taken to be the AdMob call.
    admob.show();
    imobile.show();
    wall.show();
    const std::vector<std::string> shown = jvmtest::takeRecord();
    ASSERT_EQ(shown.size(), 3u);
    // A close that has already come in from its Java thread may only be waiting in the queue at
    // this point, so no delegate has been told yet.
    EXPECT_EQ(admobClosed.count + imobileClosed.count + wallClosed.count, 0);
    RunMainThreadQueue();
    for (const Closes* d : {&admobClosed, &imobileClosed, &wallClosed}) {
        EXPECT_EQ(d->count, 1);
        EXPECT_TRUE(d->onMain);
    }
    // The host must hand back the very handles it was given in showInterstitial. The record prints
    // them in decimal and the export logs them as eight hex digits, so 255 would be looked for as
    // 0x000000ff.
    const auto [self, delegate] = LastTwoInts(shown[0]);
    char line[200];
    std::snprintf(
        line, sizeof line,
        "Java_jp_co_vandu_pelko_adaptors_AdAdMobAdaptor_onClosedInterstitial in self=0x%08x delegate=0x%08x",
        static_cast<unsigned>(self), static_cast<unsigned>(delegate));
    EXPECT_TRUE(log_.has(line)) << line;
}

// The AppliPromotion trigger through the manager, on a frame of the design's ratio and on a
// taller one.
TEST_F(JniAdTest, TheManagersTriggerIconIsPlacedInPixelsOfTheFrame) {
    const std::string media = AdManager::appliPromotionMediaId, trigger = AdManager::appliPromotionTriggerId;
    struct Case {
        float width, height;
        std::string rect;
    };
    // At 640x1136 a pixel equals a design unit, so that case shows the icon's rectangle unscaled,
    // measured from the top. Half the frame halves it, 460 to 230 and 386 to 193; at 1080 wide,
    // 460 * 1.6875 = 776.25 is cut to 776.
    for (const Case& c : {Case{320, 568, "230, 193, 64, 64"}, Case{640, 1136, "460, 386, 128, 128"},
                          Case{1080, 1920, "776, 652, 216, 216"}}) {
        SCOPED_TRACE(c.rect);
        // The new frame size has to be in place before the show, since the pixels are worked out
        // from it.
        engine::Director::getInstance()->getOpenGLView()->setFrameSize(c.width, c.height);
        // Each round hides before it shows. The record is compared as a whole, so hiding must add
        // no host call, and each show must send the placement again before showTrigger.
        AdManager::GetInstance()->HideApplipromotion();
        AdManager::GetInstance()->ShowApplipromotion();
        EXPECT_EQ(
            jvmtest::takeRecord(),
            (std::vector<std::string>{kWall + "dispTrigger(Ljava/lang/String;Ljava/lang/String;IIII)V [" +
                                          media + ", " + trigger + ", " + c.rect + "]",
                                      kWall + "showTrigger(Ljava/lang/String;Ljava/lang/String;)V [" + media +
                                          ", " + trigger + "]"}));
    }
}

}  // namespace
