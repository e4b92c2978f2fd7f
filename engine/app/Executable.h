#pragma once
// Where the running game's executable lies, so that it can find its content wherever it was
// moved or installed.

#include <filesystem>

namespace engine {

// The folder of the running executable, links resolved (/proc/self/exe); when that cannot be
// read, the folder of `argv0` if it names a file. Empty when neither gives one.
std::filesystem::path ExecutableDirectory(const char* argv0);

}  // namespace engine
