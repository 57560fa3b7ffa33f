#pragma once

// What the fuzz programs share: a scratch file for readers that take a path,
// a port that answers with the fuzzer's bytes, and the check that stops a run
// the moment an invariant breaks. (The Shell nobody sits at is the tests'
// support/counting_shell.h.)

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "gdbwire/byte_stream.h"
#include "platform/port_io.h"

namespace tavik::fuzz {

// A broken invariant is a finding like a crash: libFuzzer keeps the input.
#define TAVIK_FUZZ_CHECK(condition)                                                                \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

inline std::span<const std::uint8_t> Bytes(const std::uint8_t* data, std::size_t size) {
    return {data, size};
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// One file in a folder of this process's own, so two fuzzers never share it;
// the readers under test open it by name as they open the user's files.
class ScratchFile {
  public:
    explicit ScratchFile(std::string_view name) {
        std::error_code error;
        folder_ = std::filesystem::temp_directory_path(error) /
                  ("tavik-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_, error);
        path_ = (folder_ / name).string();
    }
    ~ScratchFile() {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& Write(std::span<const std::uint8_t> bytes) const {
        std::ofstream file(path_, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            std::fprintf(stderr, "cannot write the scratch file %s\n", path_.c_str());
            std::abort();
        }
        return path_;
    }
    const std::string& path() const { return path_; }
    std::filesystem::path folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
    std::string path_;
};

// A link card whose every port read answers with the next fuzzer byte (status
// and data alike); once they run out it reads 0xFF, a card that stays busy.
class ReplyPort final : public PortIo {
  public:
    explicit ReplyPort(std::span<const std::uint8_t> replies) : replies_(replies) {}
    std::uint8_t in(std::uint16_t) override {
        return at_ < replies_.size() ? replies_[at_++] : 0xFF;
    }
    void out(std::uint16_t, std::uint8_t) override {}

  private:
    std::span<const std::uint8_t> replies_;
    std::size_t at_ = 0;
};

// A debugger connection whose peer sends the fuzzer's bytes, `chunk` at a
// time (packets split anywhere), then hangs up. What our side writes goes to
// `written` (which may check it) and is otherwise dropped.
class PeerBytesStream final : public ByteStream {
  public:
    PeerBytesStream(std::span<const std::uint8_t> bytes, std::size_t chunk,
                    std::function<void(std::string_view)> written = {})
        : bytes_(bytes), chunk_(chunk), written_(std::move(written)) {}
    bool Write(std::string_view bytes) override {
        if (written_) written_(bytes);
        return true;
    }
    int Read(std::uint8_t* buffer, std::size_t capacity, int) override {
        if (at_ == bytes_.size()) return -1;
        const std::size_t n = std::min({capacity, bytes_.size() - at_, chunk_});
        std::copy_n(bytes_.data() + at_, n, buffer);
        at_ += n;
        return static_cast<int>(n);
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t chunk_;
    std::function<void(std::string_view)> written_;
    std::size_t at_ = 0;
};

}  // namespace tavik::fuzz
