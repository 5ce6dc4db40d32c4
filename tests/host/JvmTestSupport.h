// One JVM for the whole test program, started through the invocation API with the host classes
// and -Xcheck:jni; everything the JVM itself prints is kept, so a test can see any JNI warning.
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

namespace jvmtest {

JavaVM* vm();
// The calling thread's environment (the main thread is the JVM's creator).
JNIEnv* env();
// What the JVM printed since the start (warnings of -Xcheck:jni among it).
std::string jvmOutput();

// pelko.host.HostRecord.take(): the host calls Java saw since the last take.
std::vector<std::string> takeRecord();
void setStaticInt(const char* cls, const char* field, int value);
void setStaticLong(const char* cls, const char* field, long long value);
void setStaticBool(const char* cls, const char* field, bool value);
void setStaticString(const char* cls, const char* field, const std::string& value);

}  // namespace jvmtest
