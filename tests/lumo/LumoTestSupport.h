#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/host/HostBridge.h"
#include "tests/offer/OfferTestSupport.h"

namespace lumotest {

using offertest::LogCapture;

struct HostCall {
    std::string cls, method, sig;
    std::vector<engine::HostValue> args;
};

// An in-process host that records every call of the methods it is given, with their answers.
class RecordingHost : public engine::InProcessHost {
public:
    void answer(const std::string& cls, const std::string& method, const std::string& sig,
                engine::HostValue result = {}) {
        define(cls, method, sig,
               [this, cls, method, sig, result](const std::vector<engine::HostValue>& args) {
                   std::lock_guard<std::mutex> lock(mutex_);
                   calls_.push_back({cls, method, sig, args});
                   return result;
               });
    }
    std::vector<HostCall> calls() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<HostCall> calls_;
};

// Installs a host for one test and removes it after.
class HostScope {
public:
    explicit HostScope(engine::HostBridge* host) { engine::HostBridge::set(host); }
    ~HostScope() { engine::HostBridge::set(nullptr); }
};

}  // namespace lumotest
