#include "engine/core/ProgramName.h"

#include <cerrno>  // program_invocation_short_name
#include <mutex>

namespace engine {
namespace {

// Read on the HTTP worker too.
std::mutex g_mutex;
std::string g_name;

}  // namespace

void setProgramName(const std::string& name) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_name = name;
}

std::string programName() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_name.empty() ? std::string(program_invocation_short_name) : g_name;
}

}  // namespace engine
