#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gdbwire/byte_stream.h"

namespace tavik::test {

// What goes wrong on a debugger's connection, counted in the bytes it reads.
enum class StreamFault : std::uint8_t {
    Reset,      // the connection is gone from here on, both ways
    ShortRead,  // the next reads give one byte each (`count` of them)
    Garbage,    // `count` bytes of noise arrive before the next byte
    Corrupt,    // the next byte arrives with `flip` bits changed
    Drop,       // the next byte never arrives
};

struct StreamFaultAt {
    StreamFault kind = StreamFault::Drop;
    std::uint64_t at = 0;  // counted in bytes read, from 0
    std::uint32_t count = 1;
    std::uint8_t flip = 0x01;
};

// A connection with a bad line in front of a real one.
class FaultStream final : public ByteStream {
  public:
    explicit FaultStream(std::unique_ptr<ByteStream> line, std::uint32_t noiseSeed = 1)
        : line_(std::move(line)), noise_(noiseSeed) {}
    void schedule(const StreamFaultAt& fault) { pending_.push_back(fault); }
    bool reset() const { return reset_; }

    bool Write(std::string_view bytes) override;
    int Read(std::uint8_t* buffer, std::size_t capacity, int timeoutMs) override;

  private:
    std::uint8_t Noise();

    std::unique_ptr<ByteStream> line_;
    std::vector<StreamFaultAt> pending_;
    std::uint64_t bytesRead_ = 0;
    std::uint32_t shortReads_ = 0;
    std::uint32_t noise_;
    bool reset_ = false;
};

}  // namespace tavik::test
