#pragma once
// The folder that holds what the game writes on this machine: the preference store, the log and
// the lock that keeps it to one game at a time (DataFolderLock). It is `--data-dir` when given,
// else $XDG_DATA_HOME/island-idle, else ~/.local/share/island-idle. It is the user's alone: 0700
// (see Create), and every file the game makes in it is 0600.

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

    // Creates the folder and its parents when missing, and closes it to everyone but its owner
    // (0700) when it is open to others and is the game's: made now, or holding the game's files.
    // Logs an error and returns false when it cannot be made (or a file of that name is in the
    // way); a folder whose permissions cannot be changed is used as it is, with a warning.
    bool Create() const;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path PrefsPath() const { return root_ / "prefs.sqlite"; }
    std::filesystem::path LogFilePath() const { return root_ / "game.log"; }
    std::filesystem::path LockPath() const { return root_ / "game.lock"; }

private:
    std::filesystem::path root_;
};

}  // namespace engine
