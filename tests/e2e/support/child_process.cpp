/*
 * Starts a program in a forked child with a merged environment, redirected output and an optional
 * working folder, then tracks and ends it by its process id. Start builds every string and pointer
 * array before fork, and a close-on-exec pipe tells the parent whether the exec worked:
 * end-of-file means execve closed it, an int's worth of bytes is the errno of a failed chdir or
 * execve. WaitExit polls waitpid and keeps the decoded status in status_, which Running, Stop and
 * the destructor all go through, so the child is reaped once and no signal is sent once its exit
 * is known.
 */
#include "e2e/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace tavik::e2e {

namespace {

// Keeps each inherited entry whose name is not among `changes`, then appends every change, so a
// changed variable appears once, at the end; an entry without '=' takes its whole text as its
// name.
std::vector<std::string> MergedEnvironment(
    const std::vector<std::pair<std::string, std::string>>& changes) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const auto& [key, value] : changes) replaced = replaced || key == name;
        if (!replaced) merged.push_back(text);
    }
    for (const auto& [key, value] : changes) merged.push_back(key + "=" + value);
    return merged;
}

// The pointers point into the strings' own buffers and end with the null execve needs, so `texts`
// must outlive them unchanged.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Example: exit(3) gives 3 and death by SIGKILL (9) gives 137; any other status gives -1.
int Decoded(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::Start(const Options& options, std::string& error) {
    if (options.argv.empty()) {
        error = "no program to start";
        return nullptr;
    }
    // Everything the child needs is made before fork: only async-signal-safe
    // calls may follow it.
    std::vector<std::string> args = options.argv;
    std::vector<std::string> env = MergedEnvironment(options.env);
    std::vector<char*> argPointers = Pointers(args);
    std::vector<char*> envPointers = Pointers(env);
    const std::string output =
        options.outputFile.empty() ? std::string("/dev/null") : options.outputFile.string();
    const std::string dir = options.workingDir.string();

    int ready[2];  // closed by exec, or carries errno when exec fails
    if (pipe2(ready, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return nullptr;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::string("fork: ") + std::strerror(errno);
        close(ready[0]);
        close(ready[1]);
        return nullptr;
    }
    if (pid == 0) {
        setpgid(0, 0);  // its own group: a stray signal to ours does not reach it
        // A test killed by a time-out takes its programs with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Appending lets several runs share one log; if the open fails the child keeps the
        // parent's stdout and stderr.
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
        }
        const int in = open("/dev/null", O_RDONLY);
        if (in >= 0) dup2(in, STDIN_FILENO);
        if (options.extraFd >= 0) fcntl(options.extraFd, F_SETFD, 0);  // keep it across exec
        // A failed chdir reports its errno through the same pipe as a failed exec, so Start fails
        // the same way for both.
        if (!dir.empty() && chdir(dir.c_str()) != 0) {
            const int code = errno;
            (void)!write(ready[1], &code, sizeof code);
            _exit(127);
        }
        execve(argPointers[0], argPointers.data(), envPointers.data());
        const int code = errno;
        (void)!write(ready[1], &code, sizeof code);
        _exit(127);
    }
    // The parent's write end must be closed first, or the read below would never see end-of-file
    // after a successful exec.
    close(ready[1]);
    int code = 0;
    const ssize_t got = read(ready[0], &code, sizeof code);
    close(ready[0]);
    if (got == static_cast<ssize_t>(sizeof code)) {
        error = "cannot start " + options.argv[0] + ": " + std::strerror(code);
        // Reaps the child that left with 127, so no zombie stays behind.
        waitpid(pid, nullptr, 0);
        return nullptr;
    }
    return std::unique_ptr<ChildProcess>(new ChildProcess(pid));
}

ChildProcess::~ChildProcess() {
    Stop();
}

bool ChildProcess::Running() {
    return !WaitExit(0).has_value();
}

// Polls every 10 ms, so a timeout of 0 checks once; once status_ is set later calls return it
// without waitpid, and a waitpid error ends the wait at once with nothing.
std::optional<int> ChildProcess::WaitExit(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!status_) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            status_ = Decoded(status);
            break;
        }
        if (done < 0 || std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_;
}

// SIGKILL goes out only when SIGTERM's grace runs out, after which it waits up to 10 s more.
void ChildProcess::Stop(int graceMs) {
    if (status_) return;
    kill(pid_, SIGTERM);
    if (WaitExit(graceMs)) return;
    kill(pid_, SIGKILL);
    WaitExit(10000);
}

}  // namespace tavik::e2e
