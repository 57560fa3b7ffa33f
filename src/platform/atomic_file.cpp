#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>

namespace tavik {

namespace {

namespace fs = std::filesystem;

std::string ErrnoText(int error) {
    return std::system_category().message(error);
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

// The file the write replaces: a symbolic link stands for the file it names.
fs::path ResolvedTarget(const fs::path& target) {
    std::error_code ec;
    if (!fs::is_symlink(target, ec)) return target;
    const fs::path named = fs::weakly_canonical(target, ec);
    return ec ? target : named;
}

// A new, unused name beside `target`: hidden, so a file dialog never offers it.
// O_EXCL makes the creation fail instead of reusing a name already there.
int CreateTemporary(const fs::path& target, fs::path& temporary) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[17];
        const auto value = random();
        for (int i = 0; i < 16; ++i) suffix[i] = "0123456789abcdef"[(value >> (4 * i)) & 0xF];
        suffix[16] = '\0';
        // Cut long names short, so the temporary's name still fits the folder's limit.
        std::string name = ".";
        name.append(target.filename().string().substr(0, 200)).append(".").append(suffix);
        temporary = folder / name.append(".part");
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Makes the rename itself last through a power cut; a folder that cannot be
// synced still holds the new file, so this is no failure.
void SyncFolder(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

AtomicWriteResult Failed(const fs::path& target, const std::string& why) {
    return {"cannot write " + target.string() + ": " + why};
}

// A device or a pipe: nothing to replace, the bytes go straight in.
// Messages name the path the caller gave.
AtomicWriteResult WriteIntoDevice(const fs::path& device, const fs::path& named,
                                  const std::function<bool(AtomicFileSink&)>& fill) {
    const int fd = ::open(device.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return Failed(named, ErrnoText(errno));
    DescriptorSink sink(fd);
    const bool filled = fill(sink);
    const int closed = ::close(fd);
    if (sink.error() != 0) return Failed(named, ErrnoText(sink.error()));
    if (!filled) return Failed(named, "the content could not be made");
    if (closed != 0) return Failed(named, ErrnoText(errno));
    return {};
}

}  // namespace

AtomicWriteResult WriteFileAtomically(const fs::path& requested,
                                      const std::function<bool(AtomicFileSink&)>& fill) {
    const fs::path target = ResolvedTarget(requested);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return Failed(requested, "it is a folder");
    if (exists && !S_ISREG(old.st_mode)) return WriteIntoDevice(target, requested, fill);

    fs::path temporary;
    const int fd = CreateTemporary(target, temporary);
    if (fd < 0) return Failed(requested, ErrnoText(errno));
    auto abandon = [&](const std::string& why) {
        ::unlink(temporary.c_str());
        return Failed(requested, why);
    };

    DescriptorSink sink(fd);
    const bool filled = fill(sink);
    int error = sink.error();
    // The old file's permissions carry over; a new file gets those the umask allows.
    if (error == 0 && exists && ::fchmod(fd, old.st_mode & 0777) != 0) error = errno;
    if (error == 0 && filled && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) return abandon(ErrnoText(error));
    if (!filled) return abandon("the content could not be made");

    if (::rename(temporary.c_str(), target.c_str()) != 0) return abandon(ErrnoText(errno));
    SyncFolder(target);
    return {};
}

AtomicWriteResult WriteFileAtomically(const fs::path& target, std::span<const std::uint8_t> bytes) {
    return WriteFileAtomically(target, [bytes](AtomicFileSink& sink) { return sink.Write(bytes); });
}

AtomicWriteResult WriteFileAtomically(const fs::path& target, std::string_view text) {
    return WriteFileAtomically(target, [text](AtomicFileSink& sink) { return sink.Write(text); });
}

}  // namespace tavik
