#pragma once

// A program the test starts the way a script would, without a terminal:
// stdin from /dev/null, stdout and stderr into files, a session of its own.
// Every wait is bounded, and whatever still runs at the end is killed and
// reaped, so a hang fails the test instead of stopping the run.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tavik::gdbserve::test {

inline std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The program's path through PATH, as a shell would find it.
inline std::optional<std::string> FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

class ChildProcess {
  public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Kill(); }

    // `settings` ("NAME=VALUE") replace or join the test's environment;
    // "NAME=" alone drops NAME.
    bool Start(const std::vector<std::string>& argv, const std::string& outPath,
               const std::string& errPath, const std::vector<std::string>& settings = {},
               const std::string& workDir = {}) {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            const std::string name = text.substr(0, text.find('='));
            bool replaced = false;
            for (const std::string& setting : settings)
                replaced = replaced || setting.substr(0, setting.find('=')) == name;
            if (!replaced) environment.push_back(text);
        }
        for (const std::string& setting : settings)
            if (setting.back() != '=') environment.push_back(setting);
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        std::vector<char*> env;
        for (const std::string& entry : environment)
            env.push_back(const_cast<char*>(entry.c_str()));
        env.push_back(nullptr);

        pid_ = ::fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            ::setsid();  // no controlling terminal, and a group of its own to kill
            const int in = ::open("/dev/null", O_RDONLY);
            const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
                ::dup2(err, 2) < 0)
                ::_exit(126);
            if (!workDir.empty() && ::chdir(workDir.c_str()) != 0) ::_exit(126);
            ::execve(args[0], args.data(), env.data());
            ::_exit(127);
        }
        return true;
    }

    // The exit status (128 + signal when killed) within `timeoutMs`; null while it runs.
    std::optional<int> Wait(int timeoutMs) {
        if (status_) return status_;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            int raw = 0;
            const pid_t done = pid_ > 0 ? ::waitpid(pid_, &raw, WNOHANG) : -1;
            if (done == pid_) {
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
                return status_;
            }
            if (done < 0 || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    bool Running() { return pid_ > 0 && !Wait(0); }

    // Asks it to end (SIGTERM), then makes it (SIGKILL) after `graceMs`; reaped either way.
    void Stop(int graceMs) {
        if (!Running()) return;
        ::kill(pid_, SIGTERM);
        if (!Wait(graceMs)) Kill();
    }

    void Kill() {
        if (!Running()) return;
        ::kill(-pid_, SIGKILL);
        ::kill(pid_, SIGKILL);
        int raw = 0;
        ::waitpid(pid_, &raw, 0);
        status_ = 128 + SIGKILL;
    }

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Waits (at most `timeoutMs`) for the "serving the simulated console on
// 127.0.0.1:PORT" line `child` writes to `errPath`; the port, or null when
// it ended or stayed silent.
inline std::optional<unsigned> WaitForServing(ChildProcess& child, const std::string& errPath,
                                              int timeoutMs) {
    const std::string marker = "serving the simulated console on 127.0.0.1:";
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        const std::string text = FileText(errPath);
        const auto at = text.find(marker);
        if (at != std::string::npos && text.find('\n', at) != std::string::npos)
            return static_cast<unsigned>(
                std::strtoul(text.c_str() + at + marker.size(), nullptr, 10));
        if (!child.Running()) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

}  // namespace tavik::gdbserve::test
