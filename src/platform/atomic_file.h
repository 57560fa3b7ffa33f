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
    std::string error;   // for the user: "cannot write PATH: REASON"; empty when written
    std::string reason;  // the system's reason alone ("No space left on device"), so a
                         // window puts it after its own text
    bool ok() const { return error.empty(); }
};

// "cannot write PATH: REASON": a failed write named on one line.
std::string CannotWriteText(const std::string& path, std::string_view reason);
// "TEXT: REASON": a window's own message about a failed write, with the reason.
std::string WithReason(std::string_view text, std::string_view reason);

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

// Where the content waits until it takes the target's place. Unnamed (Linux's
// O_TMPFILE) leaves nothing behind when the process is killed mid-write; a file
// system that refuses it gets a named one, and tests ask for Named to reach
// that path on any file system.
enum class AtomicTemporary { Unnamed, Named };

// Every file the program writes goes through here, so a file on disk is
// always either the old one or the whole new one: the content goes to a
// temporary file in the target's folder, is flushed to the disk, and the
// temporary is renamed over the target (keeping the old file's permissions).
// On any failure the temporary is removed and the old file is left as it was.
// A successful write also removes the named temporaries of the same target
// that earlier writes, killed before they could, left behind.
// A symbolic link is followed, so the file it names is written (made when it
// does not exist yet) and the link stays; a device or a pipe (/dev/null, a
// terminal) is written straight into, having no old content to keep.
//
// `fill` writes the content through the sink; returning false abandons the write.
AtomicWriteResult WriteFileAtomically(const std::filesystem::path& target,
                                      const std::function<bool(AtomicFileSink&)>& fill,
                                      AtomicTemporary temporary = AtomicTemporary::Unnamed);
AtomicWriteResult WriteFileAtomically(const std::filesystem::path& target,
                                      std::span<const std::uint8_t> bytes);
AtomicWriteResult WriteFileAtomically(const std::filesystem::path& target, std::string_view text);

}  // namespace tavik
