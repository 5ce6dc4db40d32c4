// The harness's replay hooks for a game hosted in a JVM (pelko.host.HostedHarness): the virtual
// clock, the seed and load delay of a headless run, and the state dump, so a run driven from
// Java frame by frame can be compared with the desktop harness's run of the same script. They go
// into the testing library only, never the product. Each does its work on the game's main
// thread; the clock source shares the clock, so a replaced clock lives while the source reads it.
#include <jni.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/Harness.h"
#include "desktop/StateDump.h"
#include "engine/assets/Image.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/host/jni/ActivityDriver.h"
#include "engine/host/jni/JniHost.h"
#include "lumo/util/Util.h"

namespace {
// Read and written on the main thread only.
std::shared_ptr<pelko::VirtualClock> virtualClock;

void onMain(std::function<void()> fn) {
    engine::ActivityDriver::getInstance()->runOnMainThread(std::move(fn));
}
}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_pelko_host_HostedHarness_replay(JNIEnv*, jclass, jlong epoch, jint seed,
                                                            jint loadDelay) {
    const int64_t e = epoch;
    const auto s = static_cast<uint32_t>(seed);
    const int d = loadDelay;
    onMain([e, s, d] {
        virtualClock = std::make_shared<pelko::VirtualClock>(e);
        engine::Clock::setSource([clock = virtualClock] {
            return engine::WallTime{clock->seconds(), clock->microsecondPart()};
        });
        engine::RandomSeed::setOverride(true, s);
        engine::TextureCache::getInstance()->setLoadDelayFrames(d);
    });
}

// Before each frame, as the harness ticks its clock.
JNIEXPORT void JNICALL Java_pelko_host_HostedHarness_tick(JNIEnv*, jclass) {
    onMain([] {
        if (virtualClock) virtualClock->tick();
    });
}

JNIEXPORT void JNICALL Java_pelko_host_HostedHarness_advance(JNIEnv*, jclass, jlong microseconds) {
    const int64_t us = microseconds;
    onMain([us] {
        if (virtualClock) virtualClock->advance(us);
    });
}

// 0 written, 1 not written, 2 called off the game's main thread (nothing read), 3 the state holds
// a NaN or an infinity.
JNIEXPORT jint JNICALL Java_pelko_host_HostedHarness_dump(JNIEnv* env, jclass, jstring path,
                                                          jobjectArray hostCommands) {
    if (!engine::ActivityDriver::getInstance()->onMainThread()) {
        engine::log("harness", "a dump is read on the game's main thread only");
        return 2;
    }
    std::vector<std::string> commands;
    const jsize n = hostCommands ? env->GetArrayLength(hostCommands) : 0;
    for (jsize i = 0; i < n; ++i) {
        auto* s = static_cast<jstring>(env->GetObjectArrayElement(hostCommands, i));
        commands.push_back(s ? engine::JniHost::toUtf8(env, s) : std::string());
        if (s) env->DeleteLocalRef(s);
    }
    const std::string file = path ? engine::JniHost::toUtf8(env, path) : std::string();
    bool finite = true;
    std::string json = pelko::buildStateDump(commands, finite);
    if (!finite) return 3;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << json << '\n';
    return out ? 0 : 1;
}

// The design area rendered into a picture of its own, as the desktop's screenshot: 0 written,
// 1 not rendered or not written, 2 called off the game's main thread.
JNIEXPORT jint JNICALL Java_pelko_host_HostedHarness_screenshot(JNIEnv* env, jclass, jstring path) {
    if (!engine::ActivityDriver::getInstance()->onMainThread()) return 2;
    const std::string file = path ? engine::JniHost::toUtf8(env, path) : std::string();
    engine::ImageData image;
    if (!engine::Director::getInstance()->renderToImage(image)) return 1;
    return engine::savePNG(image, file) ? 0 : 1;
}

// The game's own capture of the next frame drawn, as the desktop harness's "capture": the file
// appears once that frame has been drawn; a failure is logged.
JNIEXPORT void JNICALL Java_pelko_host_HostedHarness_capture(JNIEnv* env, jclass, jstring path) {
    const std::string file = path ? engine::JniHost::toUtf8(env, path) : std::string();
    onMain([file] {
        lumo::Util::captureScreen(
            [file](bool ok, const std::string&) {
                if (!ok) engine::log("harness", "capture %s not written", file.c_str());
            },
            file);
    });
}

JNIEXPORT void JNICALL Java_pelko_host_HostedHarness_end(JNIEnv*, jclass) {
    onMain([] {
        engine::Clock::setSource(nullptr);
        virtualClock.reset();
    });
}

}  // extern "C"
