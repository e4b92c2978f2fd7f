#pragma once
// The folder that holds what the game writes on this machine: the preference store and the log.
// It is `--data-dir` when given, else $XDG_DATA_HOME/island-idle, else ~/.local/share/island-idle.

#include <filesystem>
#include <string>
#include <utility>

namespace engine {

class DataFolder {
public:
    explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

    // `dataDirOption` is the --data-dir value, empty when not given. An XDG_DATA_HOME that is
    // empty or relative is ignored, as the XDG rules ask; HOME falls back to the password entry.
    static DataFolder Resolve(const std::string& dataDirOption);

    // Creates the folder and its parents when missing. Logs an error and returns false when it
    // cannot be made (or a file of that name is in the way).
    bool Create() const;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path PrefsPath() const { return root_ / "prefs.sqlite"; }
    std::filesystem::path LogFilePath() const { return root_ / "game.log"; }

private:
    std::filesystem::path root_;
};

}  // namespace engine
