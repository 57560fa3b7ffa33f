#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavik {

// A two-way byte connection (a TCP socket, or a scripted one in tests).
class ByteStream {
  public:
    virtual ~ByteStream() = default;
    // False when the peer is gone or the write failed.
    virtual bool Write(std::string_view bytes) = 0;
    // Up to `capacity` bytes within `timeoutMs` (0: only what is there now).
    // Returns the count, 0 on time-out, -1 once the peer closed or on error.
    virtual int Read(std::uint8_t* buffer, std::size_t capacity, int timeoutMs) = 0;
};

}  // namespace tavik
