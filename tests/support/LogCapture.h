#pragma once
// Collects every line logged while it lives, with its level and the frame it was logged in, so a
// test can check what was (or was not) written, at what level, in what order and when.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"

namespace testing_support {

class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;  // as written, rich-text tags included
        std::uint64_t frame;  // the world's frame count then; 0 when no world was running
    };

    LogCapture() {
        id_ = engine::AddLogSink([this](engine::LogLevel level, const std::string& text) {
            const bool inWorld = engine::World::CurrentOrNull() != nullptr;
            lines_.push_back({level, text, inWorld ? engine::Time::frameCount() : 0});
        });
    }
    ~LogCapture() { engine::RemoveLogSink(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every line, in order.
    const std::vector<Line>& Entries() const { return lines_; }
    // Forgets what was caught so far; it goes on catching.
    void Clear() { lines_.clear(); }
    // The text of every line, whatever its level.
    std::vector<std::string> Lines() const { return TextsAt(nullptr); }
    std::vector<std::string> Errors() const {
        const engine::LogLevel error = engine::LogLevel::Error;
        return TextsAt(&error);
    }
    std::vector<std::string> Warnings() const {
        const engine::LogLevel warning = engine::LogLevel::Warning;
        return TextsAt(&warning);
    }

    // True when some line (of any level) holds `text`.
    bool Contains(const std::string& text) const { return Find(text) != nullptr; }
    // True when some error line holds `text`.
    bool AnyErrorContains(const std::string& text) const {
        for (const Line& l : lines_)
            if (l.level == engine::LogLevel::Error && l.text.find(text) != std::string::npos) return true;
        return false;
    }
    // How many lines, whatever their level, hold `text`.
    int Count(const std::string& text) const {
        int n = 0;
        for (const Line& l : lines_) n += l.text.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    // The first line that holds `text`, or null.
    const Line* Find(const std::string& text) const {
        const int i = IndexOf(text);
        return i < 0 ? nullptr : &lines_[static_cast<size_t>(i)];
    }
    // The index in Entries() of the first line that holds `text`, or -1.
    int IndexOf(const std::string& text) const {
        for (size_t i = 0; i < lines_.size(); ++i)
            if (lines_[i].text.find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }

private:
    // The texts of the lines at `level`; every line's when it is null.
    std::vector<std::string> TextsAt(const engine::LogLevel* level) const {
        std::vector<std::string> out;
        for (const Line& l : lines_)
            if (level == nullptr || l.level == *level) out.push_back(l.text);
        return out;
    }

    int id_ = 0;
    std::vector<Line> lines_;
};

}  // namespace testing_support
