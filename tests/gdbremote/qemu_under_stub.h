#pragma once

// A qemu with its debugger stub on a free loopback port, for the tests and the
// benchmark against stubs written by others (qemu-user's and qemu-system's).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gdbremote/gdb_backend.h"
#include "gdbwire/tcp_stream.h"

namespace tavik::test {

// `program` in one of the folders of PATH; empty when it is in none.
inline std::filesystem::path FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const auto candidate = std::filesystem::path(dir) / program;
        if (!dir.empty() && std::filesystem::exists(candidate)) return candidate;
    }
    return {};
}

// One qemu process under its stub. It gets no terminal, and it is killed
// (SIGKILL: qemu-user ignores SIGTERM while it waits for the debugger) and
// reaped with the object, so a test that fails leaves no process behind.
class QemuUnderStub {
  public:
    QemuUnderStub() = default;
    QemuUnderStub(const QemuUnderStub&) = delete;
    QemuUnderStub& operator=(const QemuUnderStub&) = delete;
    ~QemuUnderStub() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }

    // Starts `qemu` with `arguments`, where "{port}" in one stands for the
    // stub's port. False with `error` set when no port or process is had.
    bool Start(const std::filesystem::path& qemu, std::vector<std::string> arguments,
               std::string& error) {
        // A free port: ask for one, then hand it over.
        auto probe = TcpListener::Listen(0, error);
        if (!probe) return false;
        port_ = probe->Port();
        probe.reset();
        const std::string port = std::to_string(port_);
        std::vector<char*> argv{const_cast<char*>(qemu.c_str())};
        for (std::string& argument : arguments) {
            if (const auto at = argument.find("{port}"); at != std::string::npos)
                argument.replace(at, 6, port);
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            const int nowhere = ::open("/dev/null", O_RDWR);
            ::dup2(nowhere, 0);
            ::dup2(nowhere, 1);
            ::dup2(nowhere, 2);
            ::setsid();
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        if (pid_ < 0) error = "cannot start " + qemu.string();
        return pid_ > 0;
    }

    std::uint16_t port() const { return port_; }

    // The backend on the stub, once qemu listens (it needs a moment); null
    // with `error` set when it does not within 10 s.
    std::unique_ptr<GdbBackend> Connect(std::uint32_t ramBase, std::string& error) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            auto backend = ConnectGdb("127.0.0.1:" + std::to_string(port_), ramBase, error);
            if (backend || std::chrono::steady_clock::now() > deadline) return backend;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

  private:
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace tavik::test
