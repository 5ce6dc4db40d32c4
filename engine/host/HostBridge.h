#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using HostValue = std::variant<std::monostate, bool, int, float, std::string>;

// Static methods of the host application, by class path, name and JNI signature.
class HostBridge {
public:
    virtual ~HostBridge() = default;
    static HostBridge* get();
    static void set(HostBridge* bridge);

    virtual bool lookupStatic(const std::string& cls, const std::string& method, const std::string& sig) = 0;
    // A failed lookup skips the call and yields the default of the signature's return type
    // (false, 0, "" or nothing).
    virtual HostValue callStatic(const std::string& cls, const std::string& method, const std::string& sig,
                                 const std::vector<HostValue>& args) = 0;

    // The default result for a signature's return type ("()Z" → false, "()I" → 0, ...).
    static HostValue defaultFor(const std::string& sig);
};

// The desktop's and the tests' host: a table of C++ handlers.
class InProcessHost : public HostBridge {
public:
    using Handler = std::function<HostValue(const std::vector<HostValue>& args)>;
    void define(const std::string& cls, const std::string& method, const std::string& sig, Handler handler);
    void undefine(const std::string& cls, const std::string& method, const std::string& sig);

    bool lookupStatic(const std::string& cls, const std::string& method, const std::string& sig) override;
    HostValue callStatic(const std::string& cls, const std::string& method, const std::string& sig,
                         const std::vector<HostValue>& args) override;

private:
    std::map<std::string, Handler> handlers_;
};

}  // namespace engine
