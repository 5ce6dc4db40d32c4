/*
 * Shared helpers for the offer tests: a thread-safe log recorder, a host that records the commands
 * sent to the activity, and an application object that observes the enter-background hook. A test
 * creates the recorder, defines the activity method on the host and installs that host on the
 * bridge; it then compares commands and log positions to check order.
 */
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"

namespace offertest {

inline constexpr const char* kActivity = "jp/co/vandu/pelko/LumoMainActivity";
inline constexpr const char* kMethod = "QivCallJava";
inline constexpr const char* kSignature = "(Ljava/lang/String;)V";

// Every log line, from any thread.
class LogCapture {
public:
    LogCapture() {
        // The lambda holds this pointer, so the object must stay where it is while the sink is
        // set.
        engine::setLogSink([this](const std::string&, const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        });
    }
    // Removes the sink before the mutex and the list it uses are destroyed.
    ~LogCapture() { engine::setLogSink({}); }

    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    bool has(const std::string& line) const {
        // Searches a copy. lines() takes the lock itself, and holding it here too would lock a
        // non-recursive mutex twice.
        const auto all = lines();
        return std::find(all.begin(), all.end(), line) != all.end();
    }
    // Position of the line, or -1.
    int indexOf(const std::string& line) const {
        const auto all = lines();
        // Finds the first match, so a line logged twice reports its earlier position.
        const auto it = std::find(all.begin(), all.end(), line);
        return it == all.end() ? -1 : static_cast<int>(it - all.begin());
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// The in-process host, recording every call that reaches it, looked up or not.
class RecordingHost : public engine::InProcessHost {
public:
    // Installs the activity's command method, recording each command word.
    void defineActivity() {
        define(kActivity, kMethod, kSignature, [this](const std::vector<engine::HostValue>& args) {
            // The size is checked before args[0] is read. A call with no argument or a non-string
            // one is recorded as a marker, so it fails a comparison instead of throwing.
            commands.push_back(args.size() == 1 && std::holds_alternative<std::string>(args[0])
                                   ? std::get<std::string>(args[0])
                                   : std::string("<bad arguments>"));
            // Runs after the command is recorded and before the caller gets control back, so a
            // test can sample state at the moment of sending. An empty std::function would throw
            // if called, hence the check.
            if (onCommand) onCommand(commands.back());
            return engine::HostValue{};
        });
    }

    engine::HostValue callStatic(const std::string& cls, const std::string& method, const std::string& sig,
                                 const std::vector<engine::HostValue>& args) override {
        // Counted before the base class looks for the method, so 0 means that the caller never
        // tried.
        ++callAttempts;
        return InProcessHost::callStatic(cls, method, sig, args);
    }

    std::vector<std::string> commands;
    int callAttempts = 0;
    std::function<void(const std::string&)> onCommand;
};

// Stands in for the game's application object: counts the enter-background hook.
class RecordingApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {
        ++backgroundCalls;
        // Sampled inside the hook, because afterwards a test could not tell whether the director
        // ended before or after it.
        endedAtBackground = engine::Director::getInstance()->isEnded();
    }
    void applicationWillEnterForeground() override {}

    int backgroundCalls = 0;
    bool endedAtBackground = false;
};

}  // namespace offertest
