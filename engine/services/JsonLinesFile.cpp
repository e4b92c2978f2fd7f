/*
 * Turns each JSON event into one timestamped line and appends it to a file that is opened on the
 * first write. Append drives everything: it builds the text, opens or rotates the file as needed,
 * then writes and flushes. The running size in bytes_ decides when to rotate, and Open reloads it
 * from the file, so earlier runs count towards the cap.
 */
#include "engine/services/JsonLinesFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/time/WallClock.h"

namespace engine {

JsonLinesFile::JsonLinesFile(std::filesystem::path path, std::string holder, long capBytes)
    : path_(std::move(path)), holder_(std::move(holder)), capBytes_(capBytes) {}

JsonLinesFile::~JsonLinesFile() {
    if (file_) std::fclose(file_);
}

bool JsonLinesFile::Open() {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) == 0) {
        // The mode given to open applies only when the file is created, so an existing file with
        // group or other bits is tightened here.
        if ((st.st_mode & 077) != 0) fchmod(fd, 0600);
        bytes_ = static_cast<long>(st.st_size);
    }
    file_ = fdopen(fd, "a");
    if (!file_) {
        ::close(fd);
        return false;
    }
    if (!said_) Log(Format("{0}: events are recorded in {1}; nothing is sent anywhere", {holder_, path_.string()}));
    said_ = true;
    return true;
}

bool JsonLinesFile::Append(const nlohmann::ordered_json& event) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["at"] = Services::Clock().UtcNow().ToIsoString();
    for (auto it = event.begin(); it != event.end(); ++it) line[it.key()] = it.value();
    // Invalid UTF-8 is replaced instead of making dump throw, so odd text in an event cannot break
    // the caller.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    const long size = static_cast<long>(text.size());

    // Only the first failure is logged, but while file_ is null each later Append tries to open
    // again.
    auto fail = [this](const char* what) {
        if (!failedOnce_) LogError(Format("the event file {0} cannot be {1}; its events are dropped", {path_.string(), what}));
        failedOnce_ = true;
        return false;
    };
    if (!file_ && !Open()) return fail("opened");
    // With a cap of 1048576 and 1048500 bytes held, a 76-byte line still fits and a 77-byte one
    // rotates. An empty file never rotates, so a line larger than the cap is still written.
    if (bytes_ > 0 && bytes_ + size > capBytes_) {
        std::fclose(file_);
        file_ = nullptr;
        std::error_code ignored;
        std::filesystem::rename(path_, path_.string() + ".1", ignored);
        if (!Open()) return fail("opened");
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0;
    if (!written) return fail("written");
    bytes_ += size;
    return true;
}

}  // namespace engine
