#include "jni/Exports.h"
#include "jni/NativeEntry.h"

// env is never used (the desktop harness passes none).
extern "C" JNIEXPORT void JNICALL Java_jp_co_vandu_pelko_LumoMainActivity_QivCallC(JNIEnv*, jobject,
                                                                                   jint code) {
    pelko_native_host_code(code);
}
