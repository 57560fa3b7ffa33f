#pragma once

#include <sys/resource.h>

#include <csignal>

namespace tavik::test {

// While it lives, a file this process writes can hold at most `bytes` bytes:
// a write past that fails (EFBIG) part-way, the way one on a full disk does.
// Works for root too, where a read-only folder does not. Check nothing inside
// its scope: a failure message written to a log file could fail the same way.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);  // else the signal ends the process
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*oldSignal_)(int) = SIG_DFL;
};

}  // namespace tavik::test
