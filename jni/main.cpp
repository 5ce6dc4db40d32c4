#include "app/GameApplication.h"
#include "engine/core/Log.h"
#include "jni/Exports.h"

// The host shell's start hook, called once before the engine starts. The engine owns the
// application object from here (engine::Application::getInstance()).
extern "C" void pelko_android_app_init(JNIEnv* /*env*/, jobject /*thiz*/) {
    engine::log("main", "pelko_android_app_init");
    new GameApplication();
}
