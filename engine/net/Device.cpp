#include "engine/net/Device.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/time/WallClock.h"

namespace engine {
namespace {

std::string NewId() {
    std::random_device source;  // the system's entropy, not the game's seeded source
    static const char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        std::uint32_t word = source();
        for (int k = 0; k < 8; ++k) {
            id += kHex[word & 0xF];
            word >>= 4;
        }
    }
    return id;
}

std::string Stamp() {
    const DateTime t = Services::Clock().UtcNow();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(),
                  t.Second());
    return buf;
}

// The id the file holds; empty when it is missing; `bad` when it holds something else.
std::optional<std::string> ReadIdFile(const std::filesystem::path& file, bool& bad) {
    bad = false;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string id = text.str();
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
    if (!in.good() && !in.eof()) bad = true;
    if (!Device::IsUniqueId(id)) bad = true;
    if (bad) return std::nullopt;
    return id;
}

// Writes the id through a temporary file renamed into place, so a crash leaves the old file or the
// new one, never half of one. False (logged) when the folder does not take it.
bool WriteIdFile(const std::filesystem::path& file, const std::string& id) {
    const std::string temp = file.string() + ".new-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        LogError(Format("Device: the device id cannot be written to {0} ({1}); it lasts for this run only",
                        {file.string(), std::strerror(errno)}));
        return false;
    }
    const std::string line = id + "\n";
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temp.c_str(), file.c_str()) != 0) {
        LogError(Format("Device: the device id cannot be written to {0} ({1}); it lasts for this run only",
                        {file.string(), std::strerror(errno)}));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

std::string InstallId(const std::filesystem::path& folder) {
    if (folder.empty()) {
        LogWarning("Device: no data folder for the device id; this run uses an id of its own");
        return NewId();
    }
    const std::filesystem::path file = folder / Device::kIdFileName;
    bool bad = false;
    if (std::optional<std::string> id = ReadIdFile(file, bad)) return *id;
    if (bad) {
        // Kept aside, never deleted: whatever it was, someone may want to look at it.
        std::string aside = file.string() + ".corrupt-" + Stamp();
        for (int n = 2; std::filesystem::exists(aside); ++n) aside = file.string() + ".corrupt-" + Stamp() + "-" + std::to_string(n);
        std::error_code ec;
        std::filesystem::rename(file, aside, ec);
        LogError(Format("Device: {0} does not hold a device id; moved to {1} and a new id made",
                        {file.string(), aside}));
    }
    const std::string id = NewId();
    WriteIdFile(file, id);
    return id;
}

}  // namespace

std::string Device::UniqueId() {
    if (Services::DeviceId().empty()) Services::SetDeviceId(InstallId(Services::DataFolderPath()));
    return Services::DeviceId();
}

bool Device::IsUniqueId(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace engine
