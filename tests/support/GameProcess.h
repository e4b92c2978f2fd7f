#pragma once
// Runs the `game` executable (GAME_EXECUTABLE) with arguments, its output into a log file, with
// the dummy audio driver: RunGame waits for it and returns its exit code, or -1 when it did not
// exit normally; StartGame returns its process id at once (-1 when it could not start) for a test
// that does something while it runs and then waits for it with WaitGame.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

inline pid_t StartGame(std::vector<std::string> args, const std::filesystem::path& log) {
    args.insert(args.begin(), GAME_EXECUTABLE);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0) _exit(127);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child < 0 ? -1 : child;
}

// The raw wait status of a started game (WIFEXITED, WIFSIGNALED...), or -1 when it cannot be had.
inline int WaitGame(pid_t child) {
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return status;
}

inline int RunGame(std::vector<std::string> args, const std::filesystem::path& log) {
    const int status = WaitGame(StartGame(std::move(args), log));
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace testing_support
