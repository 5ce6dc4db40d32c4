#include "jni/Exports.h"
#include "jni/NativeEntry.h"

// The host shell's start hook, called once before the engine starts.
extern "C" void pelko_android_app_init(JNIEnv* /*env*/, jobject /*thiz*/) {
    pelko_native_init();
}
