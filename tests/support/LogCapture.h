#pragma once
// Collects what is logged while it lives, so a test can check an error was (or was not) written.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace testing_support {

class LogCapture {
public:
    LogCapture() {
        id_ = engine::AddLogSink([this](engine::LogLevel level, const std::string& line) {
            lines_.emplace_back(level, line);
        });
    }
    ~LogCapture() { engine::RemoveLogSink(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const auto& [level, line] : lines_) {
            if (level == engine::LogLevel::Error) errors.push_back(line);
        }
        return errors;
    }

    // Every line, whatever its level.
    std::vector<std::string> Lines() const {
        std::vector<std::string> all;
        for (const auto& entry : lines_) all.push_back(entry.second);
        return all;
    }

    // The lines that hold `text`, whatever their level.
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& entry : lines_) n += entry.second.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

private:
    int id_ = 0;
    std::vector<std::pair<engine::LogLevel, std::string>> lines_;
};

}  // namespace testing_support
