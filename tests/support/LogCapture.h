// Captures the engine's log lines while alive, for tests that check what was reported. Lines may come
// from worker threads, so access is locked.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"

namespace testsupport {

class LogCapture {
public:
    struct Line {
        eng::LogLevel level;
        std::string text;
        std::thread::id thread;
    };

    /// Keeps the lines at `least` and above.
    explicit LogCapture(eng::LogLevel least = eng::LogLevel::Debug) {
        eng::log::setSink([this, least](eng::LogLevel level, const std::string& text) {
            if (level < least) return;
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back({level, text, std::this_thread::get_id()});
        });
    }
    ~LogCapture() { eng::log::setSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& l : lines()) out.push_back(l.text);
        return out;
    }
    bool empty() const { return lines().empty(); }
    /// Lines containing `needle`.
    int count(const std::string& needle) const {
        int n = 0;
        for (const auto& l : lines()) n += l.text.find(needle) != std::string::npos;
        return n;
    }
    /// Lines of exactly this level.
    int count(eng::LogLevel level) const {
        int n = 0;
        for (const auto& l : lines()) n += l.level == level;
        return n;
    }
    /// Every line, each ending in a newline.
    std::string all() const {
        std::string out;
        for (const auto& l : lines()) out += l.text + "\n";
        return out;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }
    /// Every line indented on its own row, for appending to a failure message.
    std::string str() const {
        std::string out;
        for (const auto& l : lines()) out += "\n  " + l.text;
        return out;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

}  // namespace testsupport
