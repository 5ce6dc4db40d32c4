/*
 * Gives tests a record of the engine's log and a way to wait for work that comes back to the main
 * thread. The two go together: a test starts something, pumps the queue until a line or a callback
 * shows up, then checks the lines.
 */
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace pelko_test {

// Every engine log line while alive (stderr stays quiet).
class LogCapture {
public:
    LogCapture() {
        engine::setLogQuiet(true);
        // The sink may be called from other threads, hence the lock; the first argument is
        // dropped.
        engine::setLogSink([this](const std::string&, const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~LogCapture() {
        // Sets no sink instead of the earlier one, so don't rely on an outer capture once an inner
        // one has ended.
        engine::setLogSink(nullptr);
        engine::setLogQuiet(false);
    }
    // Returns a copy, so the searches below run without holding the lock.
    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    bool contains(const std::string& text) const {
        for (const std::string& l : lines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    bool hasLine(const std::string& line) const {
        for (const std::string& l : lines())
            if (l == line) return true;
        return false;
    }
    std::string all() const {
        std::string s;
        for (const std::string& l : lines()) s += l + "\n";
        return s;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Runs the main-thread queue (where HTTP answers arrive) until done() or the time runs out.
inline bool pumpUntil(const std::function<bool()>& done, double seconds = 10.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        engine::Director::getInstance()->getScheduler()->runMainThreadQueue();
        // Asked after each run of the queue, so a handler that made it true has already finished.
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace pelko_test
