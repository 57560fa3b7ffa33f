#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <system_error>

namespace tavik {

namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinkHops = 40;  // the kernel's own limit before ELOOP
constexpr std::size_t kNameDigits = 16;
constexpr std::string_view kPartSuffix = ".part";

std::string ErrnoText(int error) {
    return std::system_category().message(error);
}

AtomicWriteResult Failed(const fs::path& target, const std::string& reason) {
    return {CannotWriteText(target.string(), reason), reason};
}

AtomicWriteResult Failed(const fs::path& target, int error) {
    return Failed(target, ErrnoText(error));
}

// Writes through a descriptor, remembering the first failure.
class DescriptorSink final : public AtomicFileSink {
  public:
    explicit DescriptorSink(int fd) : fd_(fd) {}
    using AtomicFileSink::Write;
    bool Write(std::span<const std::uint8_t> bytes) override {
        if (error_ != 0) return false;
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written < 0) {
                if (errno == EINTR) continue;
                error_ = errno;
                return false;
            }
            bytes = bytes.subspan(static_cast<std::size_t>(written));
        }
        return true;
    }
    int error() const { return error_; }

  private:
    int fd_;
    int error_ = 0;
};

// The file the write replaces: a symbolic link stands for what it names, also
// when that does not exist yet, so the link is never replaced by a file.
// Returns 0, or the errno that stops the write.
int ResolveTarget(const fs::path& requested, fs::path& target) {
    target = requested;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(target, ec)) return 0;
        const fs::path named = fs::read_symlink(target, ec);
        if (ec) return ec.value();
        target = target.parent_path() / named;  // an absolute `named` stands alone
    }
    return ELOOP;
}

fs::path FolderOf(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// Temporaries are named ".NAME.<16 hex digits>.part": hidden, so a file dialog
// never offers them. Long names are cut short, so the temporary's name still
// fits the folder's limit.
std::string TemporaryStem(const fs::path& target) {
    std::string stem = ".";
    return stem.append(target.filename().string().substr(0, 200)).append(".");
}

bool IsTemporaryOf(std::string_view name, std::string_view stem) {
    if (name.size() != stem.size() + kNameDigits + kPartSuffix.size()) return false;
    if (!name.starts_with(stem) || !name.ends_with(kPartSuffix)) return false;
    const std::string_view digits = name.substr(stem.size(), kNameDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The content on its way to the target. A named temporary is locked for as
// long as its writer lives, so another write's clean-up never takes it.
class Temporary {
  public:
    explicit Temporary(const fs::path& target)
        : folder_(FolderOf(target)),
          stem_(TemporaryStem(target)),
          random_(std::random_device()()) {}
    ~Temporary() {
        if (!name_.empty()) ::unlink(name_.c_str());
        if (fd_ >= 0) ::close(fd_);
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    // Returns 0 or the errno. An unnamed temporary needs /proc to be linked
    // later; without it, or where the file system refuses O_TMPFILE, it is a
    // named one.
    int Open(AtomicTemporary kind) {
        if (kind == AtomicTemporary::Unnamed && ::access("/proc/self/fd", X_OK) == 0) {
            fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
            if (fd_ >= 0) {
                // Held before the name exists: the name is never unlocked.
                ::flock(fd_, LOCK_EX);
                return 0;
            }
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
        }
        return CreateNamed();
    }

    int fd() const { return fd_; }

    // Gives an unnamed temporary its name beside the target, as late as can
    // be: only a kill between this and the rename leaves it behind.
    int Name() {
        if (!name_.empty()) return 0;
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        for (int attempt = 0; attempt < 16; ++attempt) {
            const fs::path name = NewName();
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                name_ = name;
                return 0;
            }
            if (errno != EEXIST) return errno;
        }
        return EEXIST;
    }

    int Replace(const fs::path& target) {
        if (::rename(name_.c_str(), target.c_str()) != 0) return errno;
        name_.clear();
        return 0;
    }

  private:
    fs::path NewName() {
        char digits[kNameDigits];
        const auto value = random_();
        for (std::size_t i = 0; i < kNameDigits; ++i)
            digits[i] = "0123456789abcdef"[(value >> (4 * i)) & 0xF];
        return folder_ / (stem_ + std::string(digits, kNameDigits) + std::string(kPartSuffix));
    }

    // O_EXCL makes the creation fail instead of reusing a name already there.
    int CreateNamed() {
        for (int attempt = 0; attempt < 16; ++attempt) {
            const fs::path name = NewName();
            const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0) {
                if (errno == EEXIST) continue;
                return errno;
            }
            ::flock(fd, LOCK_EX);
            // A clean-up that came between the open and the lock took the
            // file away from its name: start over with another.
            struct stat own {};
            if (::fstat(fd, &own) == 0 && own.st_nlink == 0) {
                ::close(fd);
                continue;
            }
            fd_ = fd;
            name_ = name;
            return 0;
        }
        return EEXIST;
    }

    fs::path folder_;
    std::string stem_;
    std::mt19937_64 random_;
    int fd_ = -1;
    fs::path name_;  // empty while unnamed and once renamed
};

// A temporary nobody holds is one a killed write left: gone with it.
void RemoveIfAbandoned(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat held {};
    struct stat named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
        ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino)
        ::unlink(path.c_str());
    ::close(fd);
}

void RemoveLeftovers(const fs::path& target) {
    const std::string stem = TemporaryStem(target);
    std::error_code ec;
    for (fs::directory_iterator it(FolderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
        if (IsTemporaryOf(it->path().filename().string(), stem)) RemoveIfAbandoned(it->path());
    }
}

// Makes the rename itself last through a power cut; a folder that cannot be
// synced still holds the new file, so this is no failure.
void SyncFolder(const fs::path& target) {
    const int fd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A device or a pipe: nothing to replace, the bytes go straight in.
// Messages name the path the caller gave.
AtomicWriteResult WriteIntoDevice(const fs::path& device, const fs::path& named,
                                  const std::function<bool(AtomicFileSink&)>& fill) {
    const int fd = ::open(device.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return Failed(named, errno);
    DescriptorSink sink(fd);
    const bool filled = fill(sink);
    const int closed = ::close(fd);
    if (sink.error() != 0) return Failed(named, sink.error());
    if (!filled) return Failed(named, "the content could not be made");
    if (closed != 0) return Failed(named, errno);
    return {};
}

}  // namespace

std::string CannotWriteText(const std::string& path, std::string_view reason) {
    return "cannot write " + path + ": " + std::string(reason);
}

std::string WithReason(std::string_view text, std::string_view reason) {
    return std::string(text) + ": " + std::string(reason);
}

AtomicWriteResult WriteFileAtomically(const fs::path& requested,
                                      const std::function<bool(AtomicFileSink&)>& fill,
                                      AtomicTemporary kind) {
    if (requested.empty()) return Failed(requested, ENOENT);
    fs::path target;
    if (const int error = ResolveTarget(requested, target)) return Failed(requested, error);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return Failed(requested, EISDIR);
    if (exists && !S_ISREG(old.st_mode)) return WriteIntoDevice(target, requested, fill);

    Temporary temporary(target);
    if (const int error = temporary.Open(kind)) return Failed(requested, error);
    DescriptorSink sink(temporary.fd());
    const bool filled = fill(sink);
    int error = sink.error();
    // The old file's permissions carry over; a new file gets those the umask allows.
    if (error == 0 && exists && ::fchmod(temporary.fd(), old.st_mode & 0777) != 0) error = errno;
    if (error == 0 && filled && ::fsync(temporary.fd()) != 0) error = errno;
    if (error != 0) return Failed(requested, error);
    if (!filled) return Failed(requested, "the content could not be made");
    if ((error = temporary.Name()) != 0 || (error = temporary.Replace(target)) != 0)
        return Failed(requested, error);
    SyncFolder(target);
    RemoveLeftovers(target);
    return {};
}

AtomicWriteResult WriteFileAtomically(const fs::path& target, std::span<const std::uint8_t> bytes) {
    return WriteFileAtomically(target, [bytes](AtomicFileSink& sink) { return sink.Write(bytes); });
}

AtomicWriteResult WriteFileAtomically(const fs::path& target, std::string_view text) {
    return WriteFileAtomically(target, [text](AtomicFileSink& sink) { return sink.Write(text); });
}

}  // namespace tavik
