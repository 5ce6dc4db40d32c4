#include <jni.h>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "offer/Qivmanager.h"

// The host may call this on any thread, and nothing in the game is locked: only the receipt is
// logged here, the rest runs on the main thread before the next frame. env is never used (the
// desktop harness calls this with none).
extern "C" JNIEXPORT void JNICALL Java_jp_co_vandu_pelko_LumoMainActivity_QivCallC(JNIEnv*, jobject,
                                                                                   jint code) {
    if (code == 15) {
        engine::log(QIV_LOG_TAG, "Qiv ------ Java call C 1 ");
        return;
    }
    engine::log(QIV_LOG_TAG, "Qiv ------ Java call C !1 ");
    const int value = code;
    engine::Director::getInstance()->getScheduler()->performInMainThread([value] {
        // Read here, not on the caller's thread: initJni sets it on the main thread.
        if (mQivmanager != nullptr) {
            mQivmanager->JavaCallBack(value);
        } else {
            engine::log(QIV_LOG_TAG, "Qiv ------ Java call C %d faild!", value);
        }
    });
}
