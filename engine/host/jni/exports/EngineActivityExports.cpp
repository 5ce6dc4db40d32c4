// The exports of our engine's Java activity driver (pelko.engine.EngineActivity) and the
// library's load hook. Loading needs none of the game's Java classes.
#include <jni.h>

#include <string>

#include "engine/host/jni/ActivityDriver.h"
#include "engine/host/jni/JniHost.h"

namespace {
// A null Java string gives an empty one, so toUtf8 is not called with null from here and the
// driver's start sees "" for a folder Java left out.
std::string text(JNIEnv* env, jstring s) {
    return s ? engine::JniHost::toUtf8(env, s) : std::string();
}
}  // namespace

extern "C" {

// The runtime calls this while it loads the library, before Java code can call the exports below,
// so the driver has the VM by then. Returning a version the runtime does not support would make
// the load fail.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::ActivityDriver::getInstance()->setJavaVM(vm);
    return JNI_VERSION_1_6;
}

// The runtime finds each export by its name, built from package, class and method, so a rename on
// either side breaks the call. cls is a local reference, good only until this call returns.
JNIEXPORT jboolean JNICALL Java_pelko_engine_EngineActivity_nativeStart(JNIEnv* env, jclass cls,
                                                                        jstring assets, jstring writable,
                                                                        jint width, jint height) {
    return engine::ActivityDriver::getInstance()->start(env, cls, text(env, assets), text(env, writable),
                                                        width, height)
               ? JNI_TRUE
               : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_pelko_engine_EngineActivity_nativeFrame(JNIEnv*, jclass) {
    return engine::ActivityDriver::getInstance()->frame() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_pelko_engine_EngineActivity_nativeSurface(JNIEnv*, jclass, jint width,
                                                                      jint height, jfloat density) {
    engine::ActivityDriver::getInstance()->surface(width, height, density);
}

// phase goes through as a plain int, so Java and the driver's touch must agree on its values.
JNIEXPORT void JNICALL Java_pelko_engine_EngineActivity_nativeTouch(JNIEnv*, jclass, jint phase, jint id,
                                                                    jfloat x, jfloat y) {
    engine::ActivityDriver::getInstance()->touch(phase, id, x, y);
}

JNIEXPORT void JNICALL Java_pelko_engine_EngineActivity_nativeBack(JNIEnv*, jclass) {
    engine::ActivityDriver::getInstance()->back();
}

JNIEXPORT void JNICALL Java_pelko_engine_EngineActivity_nativePause(JNIEnv*, jclass) {
    engine::ActivityDriver::getInstance()->pause();
}

JNIEXPORT void JNICALL Java_pelko_engine_EngineActivity_nativeResume(JNIEnv*, jclass) {
    engine::ActivityDriver::getInstance()->resume();
}

JNIEXPORT void JNICALL Java_pelko_engine_EngineActivity_nativeStop(JNIEnv*, jclass) {
    engine::ActivityDriver::getInstance()->stop();
}

}  // extern "C"
