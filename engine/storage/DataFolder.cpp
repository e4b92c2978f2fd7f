#include "engine/storage/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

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
    std::filesystem::create_directories(root_, error);
    if (error) {
        LogError(Format("data folder {0} cannot be created: {1}", {root_.string(), error.message()}));
        return false;
    }
    if (!std::filesystem::is_directory(root_, error)) {
        LogError(Format("data folder {0} is not a folder", {root_.string()}));
        return false;
    }
    return true;
}

}  // namespace engine
