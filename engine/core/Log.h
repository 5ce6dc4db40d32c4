#pragma once

#include <functional>
#include <string>

namespace engine {

// Formatted debug lines to the platform log (stderr on the desktop), each under a tag.
void log(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Tests and the harness may watch the log; the sink sees every line after formatting.
using LogSink = std::function<void(const std::string& tag, const std::string& line)>;
void setLogSink(LogSink sink);
// When quiet, lines go only to the sink (a headless run keeps stderr for its own errors).
void setLogQuiet(bool quiet);

}  // namespace engine
