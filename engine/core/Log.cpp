/*
 * Formats each message into a fixed buffer on the caller's stack, then, under one mutex shared
 * with the setters, writes it to stderr unless quiet and hands it to the sink if one is set.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
LogSink& sink() {
    static LogSink s;
    return s;
}
bool quiet = false;
}  // namespace

void log(const char* tag, const char* fmt, ...) {
    // Longer lines are cut to 2047 characters plus the terminator.
    char buf[2048];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    // Host callbacks and workers may log from their own threads.
    std::lock_guard<std::mutex> lock(logMutex());
    if (!quiet) std::fprintf(stderr, "D/%s: %s\n", tag, buf);
    // The mutex is held here and is not recursive, so a sink must not call log() or the setters.
    if (sink()) sink()(tag, buf);
}

void setLogSink(LogSink s) {
    std::lock_guard<std::mutex> lock(logMutex());
    sink() = std::move(s);
}

void setLogQuiet(bool q) {
    std::lock_guard<std::mutex> lock(logMutex());
    quiet = q;
}

}  // namespace engine
