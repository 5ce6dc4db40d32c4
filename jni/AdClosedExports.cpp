#include "engine/core/Director.h"
#include "jni/Exports.h"
#include "lumo/ads/AdCloseCallbacks.h"

// A host closes its ads on a thread of its own; the delegates hear of it on the main thread
// before the next frame.
namespace {
template <void (*Handler)(int, int)>
void post(jint adaptor, jint delegate) {
    const int a = adaptor, d = delegate;
    engine::Director::getInstance()->getScheduler()->performInMainThread([a, d] { Handler(a, d); });
}
}  // namespace

extern "C" JNIEXPORT void JNICALL Java_jp_co_vandu_pelko_adaptors_AdAdMobAdaptor_onClosedInterstitial(
    JNIEnv*, jclass, jint adaptor, jint delegate) {
    post<&lumo::AdCloseCallbacks::onClosedAdMobInterstitial>(adaptor, delegate);
}

extern "C" JNIEXPORT void JNICALL Java_jp_co_vandu_pelko_adaptors_AdIMobileAdaptor_onClosedInterstitial(
    JNIEnv*, jclass, jint adaptor, jint delegate) {
    post<&lumo::AdCloseCallbacks::onClosedIMobileInterstitial>(adaptor, delegate);
}

extern "C" JNIEXPORT void JNICALL
Java_jp_co_vandu_lumobase_adaptors_AdAppliPromotionWallAdaptor_onClosedAdAppliPromotionWall(JNIEnv*, jclass,
                                                                                            jint adaptor,
                                                                                            jint delegate) {
    post<&lumo::AdCloseCallbacks::onClosedAppliPromotionWall>(adaptor, delegate);
}
