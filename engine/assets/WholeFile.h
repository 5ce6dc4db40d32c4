#pragma once

#include <functional>
#include <string>

namespace engine {

// Where an output is written before it takes its name: "<path>.part", renamed when whole, so a
// kill or a failing write leaves no half file under the name. An existing path that is no
// regular file (a device, a pipe) is written as it is, and so is a link: a rename would put a
// file in its place.
std::string partPathFor(const std::string& path);

// write(target) writes the whole output to target, the part file of path; true when it did and
// the part took the name. On false nothing is left of the attempt and an old file at path is
// as it was.
bool writeWhole(const std::string& path, const std::function<bool(const std::string& target)>& write);

}  // namespace engine
