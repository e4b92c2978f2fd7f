#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

// The log file is capped: a line that would take it past a megabyte first moves it to
// "<path>.1" (replacing the one there) and starts a new file, so the folder holds at most two.
constexpr long kLogFileCap = 1024 * 1024;

struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    std::string path;   // of the open log file; empty when none is open
    long fileBytes = 0;  // the open file's size, counting every line written to it
    int nextSinkId = 1;
    std::vector<std::pair<int, LogSink>> sinks;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* AnsiFor(const std::string& colour) {
    static const std::map<std::string, const char*> table = {
        {"red", "\x1b[31m"},    {"green", "\x1b[32m"}, {"lime", "\x1b[92m"},  {"yellow", "\x1b[33m"},
        {"blue", "\x1b[34m"},   {"cyan", "\x1b[36m"},  {"magenta", "\x1b[35m"}, {"orange", "\x1b[38;5;208m"},
        {"white", "\x1b[97m"},  {"grey", "\x1b[90m"},  {"gray", "\x1b[90m"},
    };
    auto it = table.find(colour);
    return it == table.end() ? "\x1b[1m" : it->second;
}

// Rewrites rich-text tags: with `ansi`, colour tags become escape codes; otherwise every tag
// goes. A '<' that opens no known tag stays as written.
std::string RenderTags(const std::string& text, bool ansi) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                bool known = false;
                if (tag.rfind("color=", 0) == 0) {
                    known = true;
                    if (ansi) out += AnsiFor(tag.substr(6));
                } else if (tag == "/color" || tag == "/b" || tag == "/size" || tag == "/i") {
                    known = true;
                    if (ansi) out += "\x1b[0m";
                } else if (tag == "b" || tag == "i" || tag.rfind("size=", 0) == 0) {
                    known = true;
                    if (ansi && tag == "b") out += "\x1b[1m";
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

// Opens `path` for appending, readable by its owner only (a file an older version left open to
// others is closed up). Null when it cannot be opened.
FILE* OpenForAppend(const std::string& path, long& size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (fstat(fd, &st) == 0) {
        if ((st.st_mode & 077) != 0) fchmod(fd, 0600);
        size = static_cast<long>(st.st_size);
    }
    FILE* file = fdopen(fd, "a");
    if (!file) ::close(fd);
    return file;
}

// Moves the full log file aside and starts an empty one. Called with the state's mutex held.
void Rotate(LogState& s) {
    std::fclose(s.file);
    std::rename(s.path.c_str(), (s.path + ".1").c_str());
    s.fileBytes = 0;
    s.file = OpenForAppend(s.path, s.fileBytes);
}

void Write(LogLevel level, const std::string& line) {
    LogState& s = State();
    std::vector<LogSink> sinks;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        FILE* console = level == LogLevel::Info ? stdout : stderr;
        bool tty = isatty(fileno(console)) != 0;
        const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        std::string shown = RenderTags(line, tty);
        if (tty && level == LogLevel::Error) shown = "\x1b[31m" + std::string(prefix) + "\x1b[0m" + shown;
        else shown = prefix + shown;
        std::fprintf(console, "%s%s\n", shown.c_str(), tty ? "\x1b[0m" : "");
        std::fflush(console);
        if (s.file) {
            const std::string text = prefix + StripRichText(line) + "\n";
            const long bytes = static_cast<long>(text.size());
            if (s.fileBytes > 0 && s.fileBytes + bytes > kLogFileCap) Rotate(s);
            if (s.file) {
                std::fwrite(text.data(), 1, text.size(), s.file);
                std::fflush(s.file);
                s.fileBytes += bytes;
            }
        }
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    for (auto& sink : sinks) sink(level, line);
}

}  // namespace

void Log(const std::string& line) { Write(LogLevel::Info, line); }
void LogWarning(const std::string& line) { Write(LogLevel::Warning, line); }
void LogError(const std::string& line) { Write(LogLevel::Error, line); }

std::string Format(const std::string& pattern, std::initializer_list<std::string> args) {
    const std::vector<std::string> values(args);
    std::string out;
    out.reserve(pattern.size());
    bool reported = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A placeholder is '{', one or more digits, '}'; anything else is plain text.
        if (pattern[i] == '{') {
            size_t end = i + 1;
            while (end < pattern.size() && pattern[end] >= '0' && pattern[end] <= '9') ++end;
            if (end > i + 1 && end < pattern.size() && pattern[end] == '}') {
                // The index, counted only as far as it can still name an argument.
                size_t index = 0;
                bool named = true;
                for (size_t d = i + 1; d < end && named; ++d) {
                    index = index * 10 + static_cast<size_t>(pattern[d] - '0');
                    named = index < values.size();
                }
                if (named) {
                    out += values[index];
                    i = end;
                    continue;
                }
                if (!reported) {
                    reported = true;
                    LogError("Format: " + pattern.substr(i, end + 1 - i) + " in \"" + pattern + "\" names no argument (" +
                             std::to_string(values.size()) + " given); it is kept as written");
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string NumberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

void OpenLogFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.path = path;
    s.fileBytes = 0;
    s.file = OpenForAppend(path, s.fileBytes);
    if (s.file && s.fileBytes >= kLogFileCap) Rotate(s);
}

void CloseLogFile() {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.path.clear();
    s.fileBytes = 0;
}

int AddLogSink(LogSink sink) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    int id = s.nextSinkId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void RemoveLogSink(int id) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto it = s.sinks.begin(); it != s.sinks.end(); ++it) {
        if (it->first == id) {
            s.sinks.erase(it);
            return;
        }
    }
}

std::string StripRichText(const std::string& text) { return RenderTags(text, false); }

}  // namespace engine
