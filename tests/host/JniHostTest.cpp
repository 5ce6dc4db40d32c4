/*
 * Exercises the JNI bridge between the game and its Java host in both directions. Outgoing calls
 * are checked through the text record the Java side keeps, with static Java fields set beforehand
 * to choose what the getters return and how a dialog answers. Incoming calls arrive through
 * exported functions, possibly on Java threads, and take effect when the test runs the main
 * thread's queue. The fixture clears the queue and the record around each test and fails it if the
 * JVM printed a warning meanwhile.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "JvmTestSupport.h"
#include "engine/core/Director.h"
#include "engine/host/HostBridge.h"
#include "engine/host/jni/JniHost.h"
#include "lumo/dialog/Dialog.h"
#include "lumo/notify/LocalNotification.h"
#include "lumo/util/Util.h"
#include "lumo/util/UtilImpl.h"
#include "offer/Qivmanager.h"
#include "tests/offer/OfferTestSupport.h"

namespace {

using offertest::LogCapture;

// Class names for the setStatic helpers; the fields set through them keep their values after a
// test ends, so a test sets the ones it depends on.
constexpr const char* kUtil = "jp/co/vandu/pelko/UtilImpl";
constexpr const char* kDialog = "jp/co/vandu/pelko/Dialog";

void RunMainThreadQueue() {
    engine::Director::getInstance()->getScheduler()->runMainThreadQueue();
}

// Keeps every answer in order of arrival, so a test can tell a missing answer from a repeated one.
// It has no lock and relies on answers being delivered on the main thread.
class Answers : public lumo::DialogConfirmDelegate {
public:
    void onConfirmClick(int position) override { positions.push_back(position); }
    std::vector<int> positions;
};

// Writes a handle the way the log does, so 26 becomes 0x0000001a. The cast gives a negative handle
// its plain bit pattern, and the ten characters with their end mark fit the buffer.
std::string Hex(int h) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08x", static_cast<unsigned>(h));
    return buf;
}

class JniHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        outputBefore_ = jvmtest::jvmOutput().size();
        // Leftover work runs first, since it may call the host, and only then is the record
        // emptied.
        RunMainThreadQueue();
        jvmtest::takeRecord();
    }
    void TearDown() override {
        RunMainThreadQueue();
        // An unchecked exception is reported at the next JNI call: make one here.
        jvmtest::takeRecord();
        // -Xcheck:jni says what it finds wrong on the JVM's output.
        EXPECT_EQ(jvmtest::jvmOutput().substr(outputBefore_).find("WARNING"), std::string::npos)
            << jvmtest::jvmOutput().substr(outputBefore_);
    }
    // For log lines whose end is not fixed, such as those that go on with the text of a Java
    // exception. It reports the missing prefix itself, because the caller's EXPECT_TRUE would only
    // say that the result was false.
    bool hasLineStarting(const std::string& start) const {
        for (const auto& l : log_.lines())
            if (l.rfind(start, 0) == 0) return true;
        ADD_FAILURE() << "no line starts with: " << start;
        return false;
    }
    size_t outputBefore_ = 0;
    LogCapture log_;
};

TEST_F(JniHostTest, EveryHostCallArrivesWithItsClassMethodSignatureAndArguments) {
    jvmtest::setStaticBool(kUtil, "networkEnabled", true);
    jvmtest::setStaticString(kUtil, "installedApp", "jp.example.app");
    jvmtest::setStaticInt(kUtil, "bannerHeight", 150);
    jvmtest::setStaticInt(kUtil, "iconHeight", 96);
    jvmtest::setStaticString(kUtil, "appName", "ペルコ 😀");
    // With -1 the Java dialog gives no answer of its own, so the request stays open.
    jvmtest::setStaticInt(kDialog, "answerPosition", -1);

    using lumo::Util;
    EXPECT_TRUE(Util::isEnableUseNetwork());
    EXPECT_TRUE(Util::isInstalled("jp.example.app"));
    EXPECT_FALSE(Util::isInstalled("jp.example.other"));
    Util::execByUrl("https://example.org/?q=1");
    Util::execTweet("m", "u");
    Util::execFacebook("m", "u");
    Util::execLine("m", "u");
    Util::execKakaotalk("m", "u");
    Util::execWeibo("m", "u");
    Util::execWechat("m", "u");
    Util::execTweetWithImage("m", "u", "/i.png");
    Util::execFacebookWithImage("m", "u", "/i.png");
    Util::execLineWithImage("m", "u", "/i.png");
    Util::execKakaotalkWithImage("m", "u", "/i.png");
    Util::execWeiboWithImage("m", "u", "/i.png");
    Util::execWechatWithImage("m", "u", "/i.png");
    EXPECT_EQ(lumo::UtilImpl::getAdBannerHeight(), 150);
    EXPECT_EQ(Util::getAdIconHeight(), 96.0f);
    std::string name;
    Util::getAppName(name);
    EXPECT_EQ(name, "ペルコ 😀");
    Util::removeFile("/data/shot.png");
    lumo::Dialog dialog;
    Answers answers;
    dialog.showConfirm("題", "本文", &answers);
    LocalNotification::show("おしらせ", 600, 4);
    LocalNotification::cancel(4);
    QivCallJava("start");

    auto rec = jvmtest::takeRecord();
    // Twenty calls come before the dialog's, so its line has index 20 and the record needs at
    // least 21 entries before it may be touched.
    ASSERT_GE(rec.size(), 21u);
    // The dialog's handles are the native side's to choose; the rest is fixed.
    const std::string showConfirm = rec[20];
    // A fixed word takes the place of the line with the changing handles, so the whole record can
    // be compared at once, including its order and its length of 24.
    rec[20] = "<showConfirm>";
    const std::string P = "jp/co/vandu/pelko/";
    const std::string s2 = "(Ljava/lang/String;Ljava/lang/String;)V [m, u]";
    const std::string s3 = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V [m, u, /i.png]";
    EXPECT_EQ(
        rec,
        (std::vector<std::string>{
            P + "UtilImpl.isEnableUseNetwork()Z []",
            P + "UtilImpl.isInstalled(Ljava/lang/String;)Z [jp.example.app]",
            P + "UtilImpl.isInstalled(Ljava/lang/String;)Z [jp.example.other]",
            P + "UtilImpl.execByURL(Ljava/lang/String;)V [https://example.org/?q=1]",
            P + "UtilImpl.execTweet" + s2,
            P + "UtilImpl.execFacebook" + s2,
            P + "UtilImpl.execLine" + s2,
            P + "UtilImpl.execKakaotalk" + s2,
            P + "UtilImpl.execWeibo" + s2,
            P + "UtilImpl.execWechat" + s2,
            P + "UtilImpl.execTweetWithImage" + s3,
            P + "UtilImpl.execFacebookWithImage" + s3,
            P + "UtilImpl.execLineWithImage" + s3,
            P + "UtilImpl.execKakaotalkWithImage" + s3,
            P + "UtilImpl.execWeiboWithImage" + s3,
            P + "UtilImpl.execWechatWithImage" + s3,
            P + "UtilImpl.getAdBannerHeight()I []",
            P + "UtilImpl.getAdIconHeight()I []",
            P + "UtilImpl.getAppName()Ljava/lang/String; []",
            P + "UtilImpl.removeFile(Ljava/lang/String;)V [/data/shot.png]",
            "<showConfirm>",
            P + "adaptors/LocalNotification.showLocalNotification(Ljava/lang/String;II)V [おしらせ, 600, 4]",
            P + "adaptors/LocalNotification.cancelLocalNotification(I)V [4]",
            P + "LumoMainActivity.QivCallJava(Ljava/lang/String;)V [start]",
        }));
    const std::string head = P + "Dialog.showConfirm(Ljava/lang/String;Ljava/lang/String;II)V [題, 本文, ";
    // The fixed part is checked first, because the scan below starts right behind it and would
    // otherwise read from the wrong place.
    ASSERT_EQ(showConfirm.rfind(head, 0), 0u) << showConfirm;
    int self = 0, delegate = 0;
    ASSERT_EQ(std::sscanf(showConfirm.c_str() + head.size(), "%d, %d]", &self, &delegate), 2);
    EXPECT_NE(self, 0);
    // The handle the host received in decimal must be the one the game logged in hex for this
    // request.
    EXPECT_TRUE(log_.has("Dialog::showConfirm title=題 message=本文 delegate=" + Hex(delegate)));
}

TEST_F(JniHostTest, AMissingClassOrMethodIsSkippedWithItsDefaultAndTheExceptionCleared) {
    engine::HostBridge* host = engine::HostBridge::get();
    const std::string missingClass = "jp/co/vandu/pelko/NoSuchClass";
    EXPECT_FALSE(host->lookupStatic(missingClass, "isEnableUseNetwork", "()Z"));
    EXPECT_FALSE(host->lookupStatic(kUtil, "getAppName", "()I"));  // the class is there, this method is not
    EXPECT_EQ(host->callStatic(missingClass, "f", "()Z", {}), engine::HostValue(false));
    EXPECT_EQ(host->callStatic(kUtil, "nope", "()I", {}), engine::HostValue(0));
    EXPECT_EQ(host->callStatic(kUtil, "nope", "()Ljava/lang/String;", {}), engine::HostValue(std::string()));
    EXPECT_TRUE(hasLineStarting("host class " + missingClass + " not found: java.lang.NoClassDefFoundError"));
    EXPECT_TRUE(
        hasLineStarting("host method jp/co/vandu/pelko/UtilImpl.getAppName()I not found: "
                        "java.lang.NoSuchMethodError"));
    // None of the failed lookups and calls may have run a Java method.
    EXPECT_TRUE(jvmtest::takeRecord().empty());
    // Nothing is left pending: the next call goes through.
    jvmtest::setStaticString(kUtil, "appName", "after");
    std::string name;
    lumo::Util::getAppName(name);
    EXPECT_EQ(name, "after");
}

// The host calls the exports on its main thread and on two threads of its own at once; every
// effect arrives on the game's main thread when it runs its queue, and not before.
TEST_F(JniHostTest, ExportsFromJavaThreadsTakeEffectOnTheMainThreadOnly) {
    Qivmanager manager;
    // The exports act on the registered manager, so it has to be registered before the Java side
    // calls them.
    initQivmanager(&manager);
    lumo::Dialog dialog;
    Answers answers;
    jvmtest::setStaticInt(kDialog, "answerPosition", -1);
    dialog.showConfirm("t", "m", &answers);
    const std::string shown = jvmtest::takeRecord().at(0);
    int self = 0, delegate = 0;
    // The 7 skips the characters of "[t, m, ", which leaves the scan at the first handle.
    ASSERT_EQ(std::sscanf(shown.c_str() + shown.find("[t, m, ") + 7, "%d, %d]", &self, &delegate), 2);

    JNIEnv* e = jvmtest::env();
    jclass calls = e->FindClass("pelko/host/ExportCalls");
    // The descriptor reads as one int array, [I, followed by four ints: the answer 7, the two
    // handles and the repeat count 20.
    jmethodID fromThreads = e->GetStaticMethodID(calls, "fromThreads", "([IIIII)V");
    jintArray codes = e->NewIntArray(3);
    const jint values[] = {98, 99, 100};
    e->SetIntArrayRegion(codes, 0, 3, values);
    e->CallStaticVoidMethod(calls, fromThreads, codes, 7, self, delegate, 20);
    // A pending Java exception has to be noticed before further JNI calls are made, as most of
    // them are not allowed while one is pending.
    ASSERT_FALSE(e->ExceptionCheck());
    e->DeleteLocalRef(codes);
    e->DeleteLocalRef(calls);

    // The exports have been called by now, yet the manager and the delegate must look untouched
    // until the queue runs.
    EXPECT_FALSE(manager.tapTapEnabled);
    EXPECT_TRUE(manager.ownQuitDialog);
    EXPECT_FALSE(manager.debugUnlockEnabled);
    EXPECT_TRUE(answers.positions.empty());
    RunMainThreadQueue();
    EXPECT_TRUE(manager.tapTapEnabled);
    EXPECT_FALSE(manager.ownQuitDialog);
    EXPECT_TRUE(manager.debugUnlockEnabled);
    // The first answer resolves the delegate's handle; the 40 after it find it released.
    EXPECT_EQ(answers.positions, std::vector<int>{7});
    const auto lines = log_.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "unknown or released dialog delegate handle " + Hex(delegate) + " ignored"),
              40);
    // The count is exact, so a call lost or doubled between the threads would fail here.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Qiv ------ C call C++ 99"), 20);
    // The manager is a local object, so it is unregistered before it goes out of scope; TearDown
    // still runs the queue after that.
    initQivmanager(nullptr);
}

TEST_F(JniHostTest, TwoRequestsOnOneDialogAreEachAnsweredToTheirOwnDelegate) {
    lumo::Dialog dialog;
    Answers first, second;
    jvmtest::setStaticBool(kDialog, "answerFromOwnThread", true);
    jvmtest::setStaticInt(kDialog, "answerPosition", 1);
    // Both requests are made on one dialog before the queue runs. Each delegate must therefore be
    // found through the handle of its own request, as a single delegate remembered by the dialog
    // would receive both answers.
    dialog.showConfirm("a", "b", &first);
    // The first request must keep the 1 that was set when it was shown, even though the field
    // changes before its answer is delivered.
    jvmtest::setStaticInt(kDialog, "answerPosition", 2);
    dialog.showConfirm("c", "d", &second);
    // TearDown does not reset these two fields, so they are put back here for the tests that
    // follow.
    jvmtest::setStaticInt(kDialog, "answerPosition", -1);
    jvmtest::setStaticBool(kDialog, "answerFromOwnThread", false);
    EXPECT_TRUE(first.positions.empty());
    RunMainThreadQueue();
    EXPECT_EQ(first.positions, std::vector<int>{1});
    EXPECT_EQ(second.positions, std::vector<int>{2});
}

TEST_F(JniHostTest, AnAnswerThatComesTwiceReachesItsDelegateOnce) {
    lumo::Dialog dialog;
    Answers answers;
    jvmtest::setStaticInt(kDialog, "answerPosition", -1);
    dialog.showConfirm("t", "m", &answers);
    const std::string shown = jvmtest::takeRecord().at(0);
    int self = 0, delegate = 0;
    ASSERT_EQ(std::sscanf(shown.c_str() + shown.find("[t, m, ") + 7, "%d, %d]", &self, &delegate), 2);
    JNIEnv* e = jvmtest::env();
    jclass calls = e->FindClass("pelko/host/ExportCalls");
    // Both answers carry the same handles. The first one delivered releases the delegate's handle,
    // so the second finds nothing to call and only leaves the log line checked below.
    e->CallStaticVoidMethod(calls, e->GetStaticMethodID(calls, "answerTwice", "(III)V"), 3, self, delegate);
    ASSERT_FALSE(e->ExceptionCheck());
    e->DeleteLocalRef(calls);
    RunMainThreadQueue();
    EXPECT_EQ(answers.positions, std::vector<int>{3});
    EXPECT_TRUE(log_.has("unknown or released dialog delegate handle " + Hex(delegate) + " ignored"));
}

// Bytes that are not UTF-8 become U+FFFD on the way; characters outside the basic plane and a NUL
// survive both ways (the JVM's own "modified UTF-8" would mangle them).
TEST_F(JniHostTest, StringsCrossAsUtf8BothWays) {
    using namespace std::string_literals;
    // The literal is split because a hex escape takes in every hex digit after it: "\xffb" would
    // swallow the b. The lone ff is one bad byte, and e3 81 is the start of a three-byte character
    // cut short, which gives one U+FFFD and not two.
    lumo::Util::execByUrl(
        "a\xff"
        "b\xe3\x81"
        "c"s);
    // The s suffix keeps all three characters; as a plain C string the text would end at the NUL.
    lumo::Util::execByUrl("x\0y"s);
    const std::string emoji = "\xf0\x9f\x98\x80\0z"s;
    jvmtest::setStaticString(kUtil, "appName", emoji);
    std::string name;
    lumo::Util::getAppName(name);
    EXPECT_EQ(name, emoji);
    const auto rec = jvmtest::takeRecord();
    ASSERT_EQ(rec.size(), 3u);
    const std::string call = "jp/co/vandu/pelko/UtilImpl.execByURL(Ljava/lang/String;)V ";
    EXPECT_EQ(rec[0], call +
                          "[a\xef\xbf\xbd"
                          "b\xef\xbf\xbd"
                          "c]");
    EXPECT_EQ(rec[1], call + "[x\0y]"s);
}

// Many calls from the main thread and from a thread the first call attaches: -Xcheck:jni warns
// (see TearDown) when a thread's local references pass their capacity, which a leaked string or
// class reference per call would do within a few calls.
TEST_F(JniHostTest, LongRunsHoldNoLocalReferences) {
    jvmtest::setStaticString(kUtil, "appName", "n");
    auto run = [] {
        // Two host calls per round, 2000 rounds and two threads make the 8000 records expected at
        // the end. A wrong name is reported without leaving the loop, so that total still holds.
        for (int i = 0; i < 2000; ++i) {
            std::string name;
            lumo::UtilImpl::getAppName(name);
            lumo::UtilImpl::execTweetWithImage("m", "u", "p");
            if (name != "n") ADD_FAILURE() << name;
        }
    };
    std::thread attached(run);
    run();
    // The join comes before the record is taken, so the other thread's calls are all in it. Their
    // order is left open, and only the number is checked.
    attached.join();
    EXPECT_EQ(jvmtest::takeRecord().size(), 8000u);
}

TEST_F(JniHostTest, ANotificationIsShownAfterItsIntervalUnlessCancelled) {
    const char* cls = "jp/co/vandu/pelko/adaptors/LocalNotification";
    // One unit of the interval becomes a millisecond, so "due" comes after 5 ms, while "kept"
    // would need 100 seconds.
    jvmtest::setStaticLong(cls, "unitMillis", 1);
    LocalNotification::show("kept", 100000, 8);
    LocalNotification::cancel(8);
    LocalNotification::show("due", 5, 7);
    JNIEnv* e = jvmtest::env();
    jclass c = e->FindClass(cls);
    // Variadic arguments are not converted to the signature's types, so the J parameter needs a
    // 64-bit value, hence 10000LL.
    auto* shown = static_cast<jobjectArray>(e->CallStaticObjectMethod(
        c, e->GetStaticMethodID(c, "awaitShown", "(IJ)[Ljava/lang/String;"), 1, 10000LL));
    ASSERT_FALSE(e->ExceptionCheck());
    ASSERT_EQ(e->GetArrayLength(shown), 1);
    auto* first = static_cast<jstring>(e->GetObjectArrayElement(shown, 0));
    // The host reports the tag and then the text; the tag is the last argument of show.
    EXPECT_EQ(engine::JniHost::toUtf8(e, first), "7 due");
    auto* pending =
        static_cast<jintArray>(e->CallStaticObjectMethod(c, e->GetStaticMethodID(c, "pendingTags", "()[I")));
    ASSERT_FALSE(e->ExceptionCheck());
    // That "kept" was not shown proves little, as its time had not come; an empty list of pending
    // tags proves that cancel removed it.
    EXPECT_EQ(e->GetArrayLength(pending), 0) << "the cancelled one is gone";
    e->DeleteLocalRef(pending);
    e->DeleteLocalRef(first);
    e->DeleteLocalRef(shown);
    e->DeleteLocalRef(c);
}

}  // namespace
