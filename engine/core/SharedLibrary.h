#pragma once

#include <initializer_list>
#include <string>

namespace engine {

// A system library opened when first needed rather than linked: a linked library and everything
// it links are loaded and relocated before main, at every start, whether used or not. Opened
// once and never closed. Not copyable; open and resolve from one thread at a time.
class SharedLibrary {
public:
    SharedLibrary() = default;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The first of `names` (sonames, searched as the dynamic linker does) that opens; false with
    // error() set when none does.
    bool open(std::initializer_list<const char*> names);
    bool isOpen() const { return handle_ != nullptr; }
    const std::string& name() const { return name_; }

    // `fn` set to the symbol (also found in the libraries it links); false with error() set when
    // it is missing.
    template <typename F>
    bool resolve(F*& fn, const char* symbol) {
        fn = reinterpret_cast<F*>(find(symbol));
        return fn != nullptr;
    }

    const std::string& error() const { return error_; }

private:
    void* find(const char* symbol);

    void* handle_ = nullptr;
    std::string name_;
    std::string error_;
};

}  // namespace engine
