#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik {

// The remote serial protocol's framing: "$payload#cc", where cc is the
// modulo-256 sum of the payload bytes as sent, in two hex digits. '#', '$',
// '}' and '*' inside a payload travel escaped as '}' followed by the byte
// XOR 0x20; a reply may shorten runs as "c*n" (n - 29 more copies of c).

inline constexpr std::uint8_t kInterruptByte = 0x03;  // Ctrl-C: stop the target

// "$...#cc" for `payload`, escaping what must be escaped.
std::string FramePacket(std::string_view payload);

struct WireEvent {
    enum class Kind { Ack, Nak, Interrupt, Packet, BadPacket, Notification };
    Kind kind;
    std::string payload;  // decoded (escapes and runs undone); Packet and Notification
};

// Splits a byte stream into acknowledgements, interrupts and packets. Bytes
// outside a packet that mean nothing are dropped, as stubs do. A packet whose
// checksum is wrong, whose run or escape is broken, or that grows past
// kMaxPayload comes out as BadPacket (answered with '-').
class PacketDecoder {
  public:
    static constexpr std::size_t kMaxPayload = 1 << 20;

    std::optional<WireEvent> Feed(std::uint8_t byte);
    // Drops a half-received packet (after a reconnect, say).
    void Reset();

  private:
    enum class State { Idle, Payload, Checksum1, Checksum2 };
    std::optional<WireEvent> Finish();

    State state_ = State::Idle;
    bool notification_ = false;
    bool overflow_ = false;
    std::string raw_;
    std::uint8_t sum_ = 0;
    int checksumHigh_ = 0;
};

// Undoes escapes and runs of a raw payload; null when one is broken.
std::optional<std::string> DecodePayload(std::string_view raw);

}  // namespace tavik
