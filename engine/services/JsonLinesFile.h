#pragma once
// An append-only file of JSON lines in the data folder, one event a line, each stamped with the
// UTC instant it was recorded ("at"). The first time it opens, the log is told, once, whose
// events the file holds and that nothing is sent anywhere. The file is its owner's alone (0600)
// and capped: a line
// that would take it past kCapBytes first moves it to "<path>.1" (replacing the one there), so
// at most two files are kept. A file that cannot be opened or written is said once in the
// error log; the events are then dropped (nothing is held back for later).

#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class JsonLinesFile {
public:
    static constexpr long kCapBytes = 1024 * 1024;

    // `holder` names whose events these are in the log line ("Game analytics").
    JsonLinesFile(std::filesystem::path path, std::string holder, long capBytes = kCapBytes);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    // Writes `event` with "at" added as its first member, and flushes. False when it was not written.
    bool Append(const nlohmann::ordered_json& event);
    const std::filesystem::path& path() const { return path_; }

private:
    bool Open();
    std::filesystem::path path_;
    std::string holder_;
    long capBytes_;
    FILE* file_ = nullptr;
    long bytes_ = 0;          // the open file's size
    bool failedOnce_ = false;  // the error line has been written
    bool said_ = false;        // the log has been told where the events go
};

}  // namespace engine
