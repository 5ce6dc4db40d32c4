/*
 * Starts a single JVM before the first test and gives the tests helpers to reach the Java host's
 * state. Two global test environments are registered during static initialisation, the store's
 * first and the JVM's second; the JVM's creates the machine, binds the native exports and installs
 * a JniHost as the HostBridge. From then on the program's host calls go to Java, and tests read
 * them back with takeRecord or prepare static Java fields with the setters. The JVM pointer and
 * the captured output are shared by the whole process, and the helpers need the environment's
 * SetUp to have run.
 */
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "JvmTestSupport.h"
#include "engine/host/HostBridge.h"
#include "engine/host/jni/JniHost.h"
#include "jni/Exports.h"
#include "tests/support/StoreTestEnvironment.h"

// The address-sanitizer build: the JVM handles its own SIGSEGV (null checks, safepoints). (CTest
// also sets this, and turns leak checking off, for this program.)
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() {
    // The sanitizer runtime looks this function up by its C name at start-up, so the options hold
    // before main runs.
    return "handle_segv=0:allow_user_segv_handler=1";
}
#endif

namespace jvmtest {
namespace {

// Null until SetUp creates the JVM; env() uses it without a check.
JavaVM* theVm = nullptr;
// Guards output, since the JVM may print from threads of its own while a test reads.
std::mutex outputMutex;
std::string output;

// The JVM calls this in place of vfprintf. The text is kept for jvmOutput and still passed on to
// the stream it was meant for.
jint JNICALL capture(FILE* stream, const char* fmt, va_list ap) {
    // A message longer than 4095 bytes is cut, both in the kept text and on the stream, while n
    // still holds the full length.
    char buf[4096];
    va_list copy;
    // Formatting uses up an argument list, so it works on a copy and leaves the caller's list
    // unread.
    va_copy(copy, ap);
    int n = std::vsnprintf(buf, sizeof buf, fmt, copy);
    va_end(copy);
    {
        std::lock_guard<std::mutex> lock(outputMutex);
        output += buf;
    }
    std::fputs(buf, stream);
    return n;
}

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // A named string, because the option below holds only a pointer into it, which must stay
        // valid until the JVM is created.
        std::string classPath = std::string("-Djava.class.path=") + PELKO_HOST_JAR;
        // The "vfprintf" entry is no command-line flag: the invocation API takes the hook's
        // address from the option's second field.
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&capture)},
        };
        // Zeroing leaves ignoreUnrecognized false, so an option the JVM doesn't know makes
        // creation fail instead of being dropped.
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        JNIEnv* e = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&theVm, reinterpret_cast<void**>(&e), &args), JNI_OK);
        // The exports live in this program, not in a library the JVM loaded: bind them.
        registerNative(e, "jp/co/vandu/pelko/LumoMainActivity",
                       {const_cast<char*>("QivCallC"), const_cast<char*>("(I)V"),
                        reinterpret_cast<void*>(&Java_jp_co_vandu_pelko_LumoMainActivity_QivCallC)});
        registerNative(e, "jp/co/vandu/lumobase/Dialog",
                       {const_cast<char*>("onConfirmClickListener"), const_cast<char*>("(III)V"),
                        reinterpret_cast<void*>(&Java_jp_co_vandu_lumobase_Dialog_onConfirmClickListener)});
        // This class and the next bind the same method name and signature; only the class name
        // keeps the two exports apart.
        registerNative(
            e, "jp/co/vandu/pelko/adaptors/AdAdMobAdaptor",
            {const_cast<char*>("onClosedInterstitial"), const_cast<char*>("(II)V"),
             reinterpret_cast<void*>(&Java_jp_co_vandu_pelko_adaptors_AdAdMobAdaptor_onClosedInterstitial)});
        registerNative(e, "jp/co/vandu/pelko/adaptors/AdIMobileAdaptor",
                       {const_cast<char*>("onClosedInterstitial"), const_cast<char*>("(II)V"),
                        reinterpret_cast<void*>(
                            &Java_jp_co_vandu_pelko_adaptors_AdIMobileAdaptor_onClosedInterstitial)});
        registerNative(
            e, "jp/co/vandu/lumobase/adaptors/AdAppliPromotionWallAdaptor",
            {const_cast<char*>("onClosedAdAppliPromotionWall"), const_cast<char*>("(II)V"),
             reinterpret_cast<void*>(
                 &Java_jp_co_vandu_lumobase_adaptors_AdAppliPromotionWallAdaptor_onClosedAdAppliPromotionWall)});
        // Nothing here deletes the host, so the bridge's pointer stays good for as long as the JVM
        // runs.
        host_ = new engine::JniHost(theVm);
        engine::HostBridge::set(host_);
    }
    // The JVM is not destroyed: it cannot be started again in this process anyway.

private:
    // The name and signature must match a native method declared in the Java class, or
    // RegisterNatives fails. A failed ASSERT leaves only this helper: the failure is recorded and
    // SetUp goes on to the next class.
    static void registerNative(JNIEnv* e, const char* cls, JNINativeMethod method) {
        jclass c = e->FindClass(cls);
        ASSERT_NE(c, nullptr) << cls;
        ASSERT_EQ(e->RegisterNatives(c, &method, 1), 0) << cls;
        // The main thread does not return to Java, which would free local references, so they are
        // dropped by hand throughout.
        e->DeleteLocalRef(c);
    }
    engine::JniHost* host_ = nullptr;
};

// GoogleTest sets environments up in the order they were added and tears them down in reverse, so
// the store is ready before the JVM starts. It also owns and deletes both objects.
const auto* const store = ::testing::AddGlobalTestEnvironment(new StoreTestEnvironment("jvm"));
const auto* const jvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment());

// ASSERT needs a function that returns void, so a missing class is recorded with EXPECT and null
// is still returned.
jclass findClass(JNIEnv* e, const char* cls) {
    jclass c = e->FindClass(cls);
    EXPECT_NE(c, nullptr) << cls;
    return c;
}

}  // namespace

JavaVM* vm() {
    return theVm;
}

// Gives null on a thread that is not attached to the JVM.
JNIEnv* env() {
    void* e = nullptr;
    theVm->GetEnv(&e, JNI_VERSION_1_6);
    return static_cast<JNIEnv*>(e);
}

std::string jvmOutput() {
    std::lock_guard<std::mutex> lock(outputMutex);
    return output;
}

std::vector<std::string> takeRecord() {
    JNIEnv* e = env();
    std::vector<std::string> out;
    jclass c = findClass(e, "pelko/host/HostRecord");
    jmethodID take = e->GetStaticMethodID(c, "take", "()[Ljava/lang/String;");
    auto* all = static_cast<jobjectArray>(e->CallStaticObjectMethod(c, take));
    // Asked straight after the call, because the array functions below may not be used while a
    // Java exception is pending.
    EXPECT_FALSE(e->ExceptionCheck());
    for (jsize i = 0, n = e->GetArrayLength(all); i < n; ++i) {
        auto* s = static_cast<jstring>(e->GetObjectArrayElement(all, i));
        out.push_back(engine::JniHost::toUtf8(e, s));
        // Freed on each pass, so a long record does not pile up local references, which
        // -Xcheck:jni would warn about.
        e->DeleteLocalRef(s);
    }
    e->DeleteLocalRef(all);
    e->DeleteLocalRef(c);
    return out;
}

// cls takes slashes, as in "pelko/host/HostRecord". The field is looked up by name and type
// together, so it must be declared int; the other setters differ only in that type.
void setStaticInt(const char* cls, const char* field, int value) {
    JNIEnv* e = env();
    jclass c = findClass(e, cls);
    e->SetStaticIntField(c, e->GetStaticFieldID(c, field, "I"), value);
    e->DeleteLocalRef(c);
}

// "J" is the JNI code for long, as "L" begins a class name.
void setStaticLong(const char* cls, const char* field, long long value) {
    JNIEnv* e = env();
    jclass c = findClass(e, cls);
    e->SetStaticLongField(c, e->GetStaticFieldID(c, field, "J"), value);
    e->DeleteLocalRef(c);
}

void setStaticBool(const char* cls, const char* field, bool value) {
    JNIEnv* e = env();
    jclass c = findClass(e, cls);
    e->SetStaticBooleanField(c, e->GetStaticFieldID(c, field, "Z"), value ? JNI_TRUE : JNI_FALSE);
    e->DeleteLocalRef(c);
}

// The static field holds its own reference to the string, so the local one can be dropped at once.
void setStaticString(const char* cls, const char* field, const std::string& value) {
    JNIEnv* e = env();
    jclass c = findClass(e, cls);
    jstring s = engine::JniHost::newString(e, value);
    e->SetStaticObjectField(c, e->GetStaticFieldID(c, field, "Ljava/lang/String;"), s);
    e->DeleteLocalRef(s);
    e->DeleteLocalRef(c);
}

}  // namespace jvmtest
