#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavik::e2e {

// A program the test starts and always ends: by its own process id, never by
// name, so parallel tests and the developer's own programs are left alone.
class ChildProcess {
  public:
    struct Options {
        std::vector<std::string> argv;  // argv[0] is the program's path
        // Set (or replaced) in the test's own environment.
        std::vector<std::pair<std::string, std::string>> env;
        std::filesystem::path workingDir;  // empty: the test's own
        std::filesystem::path outputFile;  // stdout and stderr; empty: /dev/null
        int extraFd = -1;                  // handed to the child under its own number
    };

    // Null with `error` set when the program cannot be started.
    static std::unique_ptr<ChildProcess> Start(const Options& options, std::string& error);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool Running();
    // The exit status once it ended within `timeoutMs` (a signal's number
    // as 128 + n), else nothing.
    std::optional<int> WaitExit(int timeoutMs);
    // SIGTERM, then SIGKILL after `graceMs`; waits for the end.
    void Stop(int graceMs = 3000);

  private:
    explicit ChildProcess(pid_t pid) : pid_(pid) {}
    pid_t pid_;
    std::optional<int> status_;
};

}  // namespace tavik::e2e
