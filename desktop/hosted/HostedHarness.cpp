// The harness's replay hooks for a game hosted in a JVM (pelko.host.HostedHarness): the virtual
// clock, the seed and load delay of a headless run, and the state dump, so a run driven from
// Java frame by frame can be compared with the desktop harness's run of the same script.
#include <jni.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "desktop/Harness.h"
#include "desktop/StateDump.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Clock.h"
#include "engine/host/jni/JniHost.h"

namespace {
std::unique_ptr<pelko::VirtualClock> virtualClock;
}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_pelko_host_HostedHarness_replay(JNIEnv*, jclass, jlong epoch, jint seed,
                                                            jint loadDelay) {
    virtualClock = std::make_unique<pelko::VirtualClock>(epoch);
    pelko::VirtualClock* clock = virtualClock.get();
    engine::Clock::setSource([clock] {
        return engine::WallTime{clock->seconds(), clock->microsecondPart()};
    });
    engine::RandomSeed::setOverride(true, static_cast<uint32_t>(seed));
    engine::TextureCache::getInstance()->setLoadDelayFrames(loadDelay);
}

// Before each frame, as the harness ticks its clock.
JNIEXPORT void JNICALL Java_pelko_host_HostedHarness_tick(JNIEnv*, jclass) {
    if (virtualClock) virtualClock->tick();
}

JNIEXPORT void JNICALL Java_pelko_host_HostedHarness_advance(JNIEnv*, jclass, jlong microseconds) {
    if (virtualClock) virtualClock->advance(microseconds);
}

// 0 written, 1 not written, 3 the state holds a NaN or an infinity.
JNIEXPORT jint JNICALL Java_pelko_host_HostedHarness_dump(JNIEnv* env, jclass, jstring path,
                                                          jobjectArray hostCommands) {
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

JNIEXPORT void JNICALL Java_pelko_host_HostedHarness_end(JNIEnv*, jclass) {
    engine::Clock::setSource(nullptr);
    virtualClock.reset();
}

}  // extern "C"
