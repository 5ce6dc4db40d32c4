#pragma once

#include <jni.h>

#include <string>

#include "engine/host/HostBridge.h"

namespace engine {

// The host bridge on a Java virtual machine. Every call looks its class and static method up
// afresh, builds its strings from UTF-8 and releases every local reference before returning, so
// a long run holds no more references than a short one. A thread that is not yet attached to
// the JVM is attached on its first call and detached when it ends.
class JniHost : public HostBridge {
public:
    explicit JniHost(JavaVM* vm);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    // Classes are also looked for through the class loader of `anchor`: on a thread attached
    // from native code FindClass sees only the system classes (as on a phone).
    void useClassLoaderOf(JNIEnv* env, jclass anchor);

    bool lookupStatic(const std::string& cls, const std::string& method, const std::string& sig) override;
    HostValue callStatic(const std::string& cls, const std::string& method, const std::string& sig,
                         const std::vector<HostValue>& args) override;

    // The calling thread's environment, attaching the thread when needed; null without a JVM.
    JNIEnv* env() const;

    // The JVM's own UTF-16 strings, converted exactly (a NUL or a character outside the basic
    // plane survives, which the JVM's "modified UTF-8" would not give).
    static jstring newString(JNIEnv* env, const std::string& utf8);
    static std::string toUtf8(JNIEnv* env, jstring s);

private:
    // A local reference to the class (in the caller's local frame), or null with the pending
    // exception cleared and logged.
    jclass findClass(JNIEnv* env, const std::string& cls) const;
    // Clears the pending exception and logs it after `what`; false when there was none.
    static bool clearException(JNIEnv* env, const std::string& what);

    JavaVM* vm_;
    jobject loader_ = nullptr;  // global reference
    jmethodID loadClass_ = nullptr;
};

}  // namespace engine
