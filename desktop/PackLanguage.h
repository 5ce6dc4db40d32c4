#pragma once

#include <functional>
#include <string>

namespace pelko {

// The pack languages: jp cn tw kr us.
bool isPackLanguage(const std::string& code);

// The pack language of the user's locale: the first set of LC_ALL, LC_MESSAGES and LANG (as the C
// library orders them) read as ja → jp, zh_CN/zh_SG → cn, zh_TW/zh_HK → tw, ko → kr, anything else
// (or nothing set) → us. A bare "zh" reads as cn. `getenv` is the environment to read.
std::string localeLanguage(const std::function<const char*(const char*)>& getenv);

// The folder of a language's pack: the default pack's own folder for its language, else that
// folder's name with "-LANG" after it.
std::string packFolder(const std::string& defaultPack, const std::string& defaultLanguage,
                       const std::string& language);

}  // namespace pelko
