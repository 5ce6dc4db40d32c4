#pragma once

#include <jni.h>

// The native side's entry points, as the host application calls them.
extern "C" {
void pelko_android_app_init(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL Java_jp_co_vandu_pelko_LumoMainActivity_QivCallC(JNIEnv* env, jobject thiz, jint code);
}
