#pragma once

#include <string>

namespace engine {

// The program's name where the engine shows or leaves it: temporary folders, the HTTP user agent,
// a shell's view, the JVM's name for a native thread. The game gives it, as it gives its data
// folder (setDataFolderName); until then it is the executable's own name.
void setProgramName(const std::string& name);
std::string programName();

}  // namespace engine
