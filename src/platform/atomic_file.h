#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tavik {

// What became of a write.
struct AtomicWriteResult {
    std::string error;  // for the user: the file and why it was not written; empty when it was
    bool ok() const { return error.empty(); }
};

// Takes the pieces of a file being written. A false return means the piece
// did not reach the file; the write as a whole then fails.
class AtomicFileSink {
  public:
    virtual ~AtomicFileSink() = default;
    virtual bool Write(std::span<const std::uint8_t> bytes) = 0;
    bool Write(std::string_view text) {
        return Write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    }
};

// Every file the program writes goes through here, so a file on disk is
// always either the old one or the whole new one: the content goes to a
// temporary file in the target's folder, is flushed to the disk, and the
// temporary is renamed over the target (keeping the old file's permissions).
// On any failure the temporary is removed and the old file is left as it was.
// A symbolic link is followed, so the file it names is replaced and the link
// stays; a device or a pipe (/dev/null, a terminal) is written straight into,
// having no old content to keep.
//
// `fill` writes the content through the sink; returning false abandons the write.
AtomicWriteResult WriteFileAtomically(const std::filesystem::path& target,
                                      const std::function<bool(AtomicFileSink&)>& fill);
AtomicWriteResult WriteFileAtomically(const std::filesystem::path& target,
                                      std::span<const std::uint8_t> bytes);
AtomicWriteResult WriteFileAtomically(const std::filesystem::path& target, std::string_view text);

}  // namespace tavik
