#include "engine/storage/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kGameFolderName = "island-idle";

std::filesystem::path HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
    return {};
}

}  // namespace

DataFolder DataFolder::Resolve(const std::string& dataDirOption) {
    if (!dataDirOption.empty()) return DataFolder(dataDirOption);
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        return DataFolder(std::filesystem::path(xdg) / kGameFolderName);
    }
    std::filesystem::path home = HomeFolder();
    if (home.empty()) {
        LogError("no home folder (HOME is unset); the data folder is ./island-idle");
        return DataFolder(kGameFolderName);
    }
    return DataFolder(home / ".local" / "share" / kGameFolderName);
}

bool DataFolder::Create() const {
    std::error_code error;
    const bool existed = std::filesystem::exists(root_, error);
    std::filesystem::create_directories(root_, error);
    if (error) {
        LogError(Format("data folder {0} cannot be created: {1}", {root_.string(), error.message()}));
        return false;
    }
    if (!std::filesystem::is_directory(root_, error)) {
        LogError(Format("data folder {0} is not a folder", {root_.string()}));
        return false;
    }
    // Only a folder that is the game's is closed up: one made now, or one that already holds the
    // game's files (an older version made it open to others). A folder the user named that holds
    // none of them, and a shared one (sticky, like /tmp), keep their permissions; the files the
    // game makes in them are the user's alone all the same.
    const bool ours = !existed || std::filesystem::exists(PrefsPath(), error) ||
                      std::filesystem::exists(LogFilePath(), error) || std::filesystem::exists(LockPath(), error);
    struct stat st {};
    if (ours && stat(root_.c_str(), &st) == 0 && (st.st_mode & S_ISVTX) == 0 && (st.st_mode & 077) != 0 &&
        chmod(root_.c_str(), 0700) != 0) {
        LogWarning(Format("data folder {0} is open to other users and cannot be closed: {1}",
                          {root_.string(), std::error_code(errno, std::generic_category()).message()}));
    }
    return true;
}

}  // namespace engine
