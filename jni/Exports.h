#pragma once

#include <jni.h>

// The native side's entry points, as the host application calls them.
extern "C" {
void pelko_android_app_init(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL Java_jp_co_vandu_pelko_LumoMainActivity_QivCallC(JNIEnv* env, jobject thiz, jint code);
// The host's answer to a confirmation dialog. (The host's dialog callbacks live in another Java
// package than its calls.)
JNIEXPORT void JNICALL Java_jp_co_vandu_lumobase_Dialog_onConfirmClickListener(JNIEnv* env, jobject thiz,
                                                                               jint position, jint dialog,
                                                                               jint delegate);
// The hosts' reports that an interstitial or the AppliPromotion wall was closed.
JNIEXPORT void JNICALL Java_jp_co_vandu_pelko_adaptors_AdAdMobAdaptor_onClosedInterstitial(JNIEnv* env,
                                                                                           jclass cls,
                                                                                           jint adaptor,
                                                                                           jint delegate);
JNIEXPORT void JNICALL Java_jp_co_vandu_pelko_adaptors_AdIMobileAdaptor_onClosedInterstitial(JNIEnv* env,
                                                                                             jclass cls,
                                                                                             jint adaptor,
                                                                                             jint delegate);
JNIEXPORT void JNICALL
Java_jp_co_vandu_lumobase_adaptors_AdAppliPromotionWallAdaptor_onClosedAdAppliPromotionWall(JNIEnv* env,
                                                                                            jclass cls,
                                                                                            jint adaptor,
                                                                                            jint delegate);
}
