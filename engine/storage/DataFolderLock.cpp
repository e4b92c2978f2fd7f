/*
 * Keeps a data folder to one game at a time with an exclusive flock on its lock file. The
 * constructor opens the file, tries the lock without waiting, and either keeps the descriptor and
 * writes its process id, or reads the id of the holder. The lock lives as long as the open
 * descriptor, so a file left behind by an ended process blocks nobody.
 */
#include "engine/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string ErrnoText() { return std::error_code(errno, std::generic_category()).message(); }

// The process id at the start of the lock file, 0 when there is none yet.
long ReadHolder(int fd) {
    char buf[32] = {};
    const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    return n > 0 ? std::strtol(buf, nullptr, 10) : 0;
}

}  // namespace

DataFolderLock::DataFolderLock(const DataFolder& folder) {
    const std::string path = folder.LockPath().string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        LogError(Format("data folder lock {0} cannot be opened: {1}; nothing stops a second game on this folder",
                        {path, ErrnoText()}));
        return;
    }
    // The mode given to open applies only to a file it creates; this also narrows one that already
    // existed.
    fchmod(fd, 0600);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            state_ = State::TakenByAnother;
            holder_ = ReadHolder(fd);
        } else {
            LogError(Format("data folder lock {0} cannot be taken: {1}; nothing stops a second game on this folder",
                            {path, ErrnoText()}));
        }
        ::close(fd);
        return;
    }
    fd_ = fd;
    state_ = State::Held;
    const std::string pid = std::to_string(static_cast<long>(getpid())) + "\n";
    // Emptying first matters when the new id is shorter: "987\n" written over "12345\n" would
    // leave "5\n" behind it.
    if (ftruncate(fd_, 0) != 0 || pwrite(fd_, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        LogWarning(Format("data folder lock {0}: the process id cannot be written: {1}", {path, ErrnoText()}));
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the file lets the lock go
}

}  // namespace engine
