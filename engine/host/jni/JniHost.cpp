#include "engine/host/jni/JniHost.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/ProgramName.h"

namespace engine {
namespace {

constexpr const char* kTag = "host";

// Detaches, at thread exit, a thread that a call attached.
struct Attachment {
    // Set only by env() after it attached the thread itself. Threads that already belonged to the
    // JVM keep null here and are not detached.
    JavaVM* vm = nullptr;
    ~Attachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local Attachment attachment;

// The parameter types of a method signature, one letter or class name each.
std::vector<std::string> parameterTypes(const std::string& sig) {
    // Example: "(I[Ljava/lang/String;Z)V" gives "I", "[Ljava/lang/String;" and "Z". Leading
    // brackets stay with their element type, so an array never compares equal to a plain type.
    std::vector<std::string> out;
    size_t i = sig.find('(');
    if (i == std::string::npos) return out;
    for (++i; i < sig.size() && sig[i] != ')';) {
        size_t start = i;
        while (i < sig.size() && sig[i] == '[') ++i;
        if (i < sig.size() && sig[i] == 'L') {
            // A class name runs to its semicolon. Without one the signature is malformed and the
            // whole list is given up.
            size_t end = sig.find(';', i);
            if (end == std::string::npos) return {};
            i = end + 1;
        } else {
            ++i;
        }
        out.push_back(sig.substr(start, i - start));
    }
    return out;
}

std::string returnType(const std::string& sig) {
    // What follows the closing parenthesis: "(I)V" gives "V". Without a parenthesis the result is
    // empty, which matches no supported return type.
    size_t close = sig.rfind(')');
    return close == std::string::npos ? "" : sig.substr(close + 1);
}

constexpr const char* kString = "Ljava/lang/String;";

}  // namespace

JniHost::JniHost(JavaVM* vm) : vm_(vm) {}

JniHost::~JniHost() {
    if (loader_ != nullptr) {
        // A global reference outlives threads and local frames, so it must be deleted by hand. The
        // destructor may run on an unattached thread, hence env().
        if (JNIEnv* e = env()) e->DeleteGlobalRef(loader_);
    }
}

JNIEnv* JniHost::env() const {
    if (vm_ == nullptr) return nullptr;
    void* e = nullptr;
    jint got = vm_->GetEnv(&e, JNI_VERSION_1_6);
    if (got == JNI_OK) return static_cast<JNIEnv*>(e);
    if (got != JNI_EDETACHED) return nullptr;
    std::string name = programName() + "-native";
    JavaVMAttachArgs args{JNI_VERSION_1_6, name.data(), nullptr};
    if (vm_->AttachCurrentThread(&e, &args) != JNI_OK) {
        log(kTag, "cannot attach this thread to the JVM");
        return nullptr;
    }
    attachment.vm = vm_;
    return static_cast<JNIEnv*>(e);
}

void JniHost::useClassLoaderOf(JNIEnv* e, jclass anchor) {
    // The first loader found is kept; later calls change nothing.
    if (e == nullptr || anchor == nullptr || loader_ != nullptr) return;
    if (e->PushLocalFrame(8) != JNI_OK) {
        clearException(e, "class loader");
        return;
    }
    // Each step checked before the next: a pending exception forbids further calls.
    jclass classClass = e->FindClass("java/lang/Class");
    jmethodID getLoader = nullptr, loadClass = nullptr;
    jobject loader = nullptr;
    jclass loaderClass = nullptr;
    if (!e->ExceptionCheck())
        getLoader = e->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    // Gives null for a class of the bootstrap loader. In that case nothing is stored, and
    // findClass goes on with FindClass alone.
    if (!e->ExceptionCheck()) loader = e->CallObjectMethod(anchor, getLoader);
    if (!e->ExceptionCheck()) loaderClass = e->FindClass("java/lang/ClassLoader");
    if (!e->ExceptionCheck())
        loadClass = e->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (!clearException(e, "class loader") && loader != nullptr && loadClass != nullptr) {
        // The local reference dies with the frame below, so a global one is kept. The method ID is
        // not a reference and needs no such step.
        loader_ = e->NewGlobalRef(loader);
        loadClass_ = loadClass;
    }
    e->PopLocalFrame(nullptr);
}

bool JniHost::clearException(JNIEnv* e, const std::string& what) {
    jthrowable thrown = e->ExceptionOccurred();
    if (thrown == nullptr) return false;
    // The exception has to be cleared before the lookups below, which are JNI calls themselves.
    // `thrown` still holds the object for its description.
    e->ExceptionClear();
    std::string text = "(no description)";
    jclass throwable = e->FindClass("java/lang/Throwable");
    jmethodID toString = nullptr;
    jstring s = nullptr;
    if (!e->ExceptionCheck()) toString = e->GetMethodID(throwable, "toString", "()Ljava/lang/String;");
    if (!e->ExceptionCheck()) s = static_cast<jstring>(e->CallObjectMethod(thrown, toString));
    // toString is Java code and may throw too. That second exception is dropped, and the log line
    // keeps the placeholder text.
    if (e->ExceptionCheck()) {
        e->ExceptionClear();
    } else if (s != nullptr) {
        text = toUtf8(e, s);
    }
    // Deleted one by one because lookupStatic calls this without a local frame of its own.
    if (s) e->DeleteLocalRef(s);
    if (throwable) e->DeleteLocalRef(throwable);
    e->DeleteLocalRef(thrown);
    log(kTag, "%s: %s", what.c_str(), text.c_str());
    return true;
}

jclass JniHost::findClass(JNIEnv* e, const std::string& cls) const {
    jclass c = e->FindClass(cls.c_str());
    if (c != nullptr) return c;
    if (loader_ == nullptr) {
        clearException(e, "host class " + cls + " not found");
        return nullptr;
    }
    // The system loader's miss is expected here; the app's loader has the last word.
    e->ExceptionClear();
    std::string dotted = cls;
    // FindClass takes slashes but ClassLoader.loadClass takes dots: "java/lang/String" becomes
    // "java.lang.String".
    std::replace(dotted.begin(), dotted.end(), '/', '.');
    jstring name = newString(e, dotted);
    if (name == nullptr) {
        clearException(e, "host class " + cls + " not found");
        return nullptr;
    }
    auto* found = static_cast<jclass>(e->CallObjectMethod(loader_, loadClass_, name));
    e->DeleteLocalRef(name);
    if (clearException(e, "host class " + cls + " not found")) return nullptr;
    return found;
}

bool JniHost::lookupStatic(const std::string& cls, const std::string& method, const std::string& sig) {
    JNIEnv* e = env();
    if (e == nullptr) return false;
    jclass c = findClass(e, cls);
    if (c == nullptr) return false;
    // This lookup also initialises the class, so an exception from its static initialiser ends as
    // false as well.
    jmethodID m = e->GetStaticMethodID(c, method.c_str(), sig.c_str());
    bool ok = !clearException(e, "host method " + cls + "." + method + sig + " not found") && m != nullptr;
    e->DeleteLocalRef(c);
    return ok;
}

HostValue JniHost::callStatic(const std::string& cls, const std::string& method, const std::string& sig,
                              const std::vector<HostValue>& args) {
    // Worked out first, so that each early exit returns the same value.
    const HostValue fallback = defaultFor(sig);
    JNIEnv* e = env();
    if (e == nullptr) return fallback;
    const std::vector<std::string> types = parameterTypes(sig);
    // The call functions ending in A read one jvalue per parameter and cannot check the count, so
    // a short array would be read past its end.
    if (types.size() != args.size()) {
        log(kTag, "%s.%s%s takes %zu arguments, not %zu; not called", cls.c_str(), method.c_str(),
            sig.c_str(), types.size(), args.size());
        return fallback;
    }
    // One local frame per call: the class, the strings and the result go with it.
    if (e->PushLocalFrame(static_cast<jint>(args.size() + 4)) != JNI_OK) {
        clearException(e, "no room for the call's references");
        return fallback;
    }
    HostValue result = fallback;
    jclass c = findClass(e, cls);
    // Without a class the method stays null, `ready` starts false, and both the argument loop and
    // the call are skipped.
    jmethodID m = c ? e->GetStaticMethodID(c, method.c_str(), sig.c_str()) : nullptr;
    if (c != nullptr && clearException(e, "host method " + cls + "." + method + sig + " not found"))
        m = nullptr;
    std::vector<jvalue> values(args.size());
    bool ready = m != nullptr;
    // Stops at the first argument that does not fit. Types must match exactly: an int is not
    // widened for an "F" parameter, and parameters such as "J" or arrays are refused.
    for (size_t i = 0; ready && i < args.size(); ++i) {
        const std::string& t = types[i];
        const HostValue& a = args[i];
        if (t == kString && std::holds_alternative<std::string>(a)) {
            values[i].l = newString(e, std::get<std::string>(a));
            ready = values[i].l != nullptr || !clearException(e, "string argument");
        } else if (t == "I" && std::holds_alternative<int>(a)) {
            values[i].i = std::get<int>(a);
        } else if (t == "Z" && std::holds_alternative<bool>(a)) {
            values[i].z = std::get<bool>(a) ? JNI_TRUE : JNI_FALSE;
        } else if (t == "F" && std::holds_alternative<float>(a)) {
            values[i].f = std::get<float>(a);
        } else {
            log(kTag, "%s.%s%s: argument %zu does not match %s; not called", cls.c_str(), method.c_str(),
                sig.c_str(), i + 1, t.c_str());
            ready = false;
        }
    }
    if (ready) {
        const std::string ret = returnType(sig);
        const jvalue* v = values.data();
        if (ret == "V") {
            e->CallStaticVoidMethodA(c, m, v);
        } else if (ret == "Z") {
            result = e->CallStaticBooleanMethodA(c, m, v) == JNI_TRUE;
        } else if (ret == "I") {
            result = static_cast<int>(e->CallStaticIntMethodA(c, m, v));
        } else if (ret == "F") {
            result = static_cast<float>(e->CallStaticFloatMethodA(c, m, v));
        } else if (ret == kString) {
            auto* s = static_cast<jstring>(e->CallStaticObjectMethodA(c, m, v));
            // toUtf8 makes JNI calls, so it must not run with an exception pending. A null Java
            // string becomes an empty one.
            if (!e->ExceptionCheck()) result = s ? toUtf8(e, s) : std::string();
        } else {
            log(kTag, "%s.%s%s: return type not supported; not called", cls.c_str(), method.c_str(),
                sig.c_str());
        }
        // A host method that throws gives the default, as a skipped call does.
        if (clearException(e, "host method " + cls + "." + method + sig + " threw")) result = fallback;
    }
    // The result is already a native value here, so no reference has to survive the frame.
    e->PopLocalFrame(nullptr);
    return result;
}

jstring JniHost::newString(JNIEnv* e, const std::string& utf8) {
    std::u16string out;
    // UTF-16 never needs more units than UTF-8 has bytes: one for up to three bytes, two for four.
    out.reserve(utf8.size());
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end) {
        unsigned char b = *p++;
        // The lead byte's high bits give the sequence length. 0 marks a byte that cannot start a
        // character, such as a stray continuation byte.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        int got = 1;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC. A byte that does
        // not continue the sequence is left unread and starts the next character, so C3 41 gives a
        // replacement character and then "A".
        while (len > 1 && got < len && p < end && (*p & 0xC0) == 0x80) {
            cp = (cp << 6) | (*p++ & 0x3F);
            ++got;
        }
        // Smallest code point allowed for each length, indexed by `len`. C0 80 decodes to 0, below
        // 0x80, and is therefore refused as over-long.
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // A broken or cut sequence, an over-long form, a surrogate or a value past U+10FFFF is
        // one replacement character.
        if (len == 0 || got < len || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = 0xFFFD;
        if (cp >= 0x10000) {
            // Split into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D
            // and lower bits 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return e->NewString(reinterpret_cast<const jchar*>(out.data()), static_cast<jsize>(out.size()));
}

std::string JniHost::toUtf8(JNIEnv* e, jstring s) {
    std::string out;
    const jsize n = e->GetStringLength(s);
    const jchar* chars = e->GetStringChars(s, nullptr);
    if (chars == nullptr) return out;
    for (jsize i = 0; i < n; ++i) {
        uint32_t cp = chars[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
            // Joins a pair and steps over its second half: D83D DE00 gives 0x10000 + 0xF400 +
            // 0x200 = 0x1F600. A surrogate without its partner falls to the next branch.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (chars[++i] - 0xDC00);
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            // Three, then six bits at a time, highest first: 0x1F600 becomes F0 9F 98 80.
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    // Each successful GetStringChars needs its release, or the JVM may keep the buffer or the
    // string pinned.
    e->ReleaseStringChars(s, chars);
    return out;
}

}  // namespace engine
