#include "engine/app/Executable.h"

#include <system_error>

namespace engine {

std::filesystem::path ExecutableDirectory(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error && self.is_absolute()) return self.parent_path();
    if (argv0 == nullptr || *argv0 == '\0') return {};
    const fs::path named = fs::canonical(argv0, error);  // only a path, not a name found on PATH
    if (error || !fs::is_regular_file(named, error)) return {};
    return named.parent_path();
}

}  // namespace engine
