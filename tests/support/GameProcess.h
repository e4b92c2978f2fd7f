#pragma once
// Runs the `game` executable (GAME_EXECUTABLE), or another program, as a child process without a
// shell: its output into files, the environment changed as asked. RunProcess waits for it;
// StartProcess returns its process id at once (-1 when it could not start) for a test that does
// something while it runs and then waits for it with WaitGame. RunGame and StartGame are the short
// forms for the game: both streams into one log, with the dummy audio driver.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct ProcessRun {
    std::string program = GAME_EXECUTABLE;
    std::vector<std::string> args;
    std::filesystem::path out;  // standard output goes here
    std::filesystem::path err;  // standard error goes here; empty: into `out` as well
    // Variables set for the child (a value) or removed from its environment (empty).
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
};

inline pid_t StartProcess(const ProcessRun& run) {
    std::vector<std::string> storage = {run.program};
    storage.insert(storage.end(), run.args.begin(), run.args.end());
    std::vector<char*> argv;
    for (std::string& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        int out = open(run.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = run.err.empty() ? out : open(run.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0) _exit(127);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        for (const auto& [name, value] : run.env) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child < 0 ? -1 : child;
}

// The raw wait status of a started process (WIFEXITED, WIFSIGNALED...), or -1 when it cannot be had.
inline int WaitGame(pid_t child) {
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return status;
}

// The exit code, or -1 when the program did not exit normally (or could not be started).
inline int RunProcess(const ProcessRun& run) {
    const int status = WaitGame(StartProcess(run));
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

inline ProcessRun GameRun(std::vector<std::string> args, const std::filesystem::path& log) {
    ProcessRun run;
    run.args = std::move(args);
    run.out = log;
    run.env = {{"SDL_AUDIODRIVER", "dummy"}};
    return run;
}

inline pid_t StartGame(std::vector<std::string> args, const std::filesystem::path& log) {
    return StartProcess(GameRun(std::move(args), log));
}

inline int RunGame(std::vector<std::string> args, const std::filesystem::path& log) {
    return RunProcess(GameRun(std::move(args), log));
}

}  // namespace testing_support
