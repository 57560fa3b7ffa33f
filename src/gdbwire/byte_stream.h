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
    // Hands over what the connection takes now, never waiting: the count
    // taken (0 while it is full), -1 once the peer is gone. A stream that
    // never fills takes everything through Write.
    virtual int WriteSome(std::string_view bytes) {
        return Write(bytes) ? static_cast<int>(bytes.size()) : -1;
    }
    // Up to `capacity` bytes within `timeoutMs` (0: only what is there now).
    // Returns the count, 0 on time-out, -1 once the peer closed or on error.
    virtual int Read(std::uint8_t* buffer, std::size_t capacity, int timeoutMs) = 0;
};

}  // namespace tavik
