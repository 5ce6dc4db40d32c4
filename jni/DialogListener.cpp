#include "engine/core/Director.h"
#include "jni/Exports.h"
#include "lumo/dialog/Dialog.h"

// Any host thread may answer; the delegate runs on the main thread before the next frame.
extern "C" JNIEXPORT void JNICALL Java_jp_co_vandu_lumobase_Dialog_onConfirmClickListener(JNIEnv*, jobject,
                                                                                          jint position,
                                                                                          jint dialog,
                                                                                          jint delegate) {
    const int p = position, d = dialog, g = delegate;
    engine::Director::getInstance()->getScheduler()->performInMainThread(
        [p, d, g] { lumo::Dialog::onConfirmClickListener(p, d, g); });
}
