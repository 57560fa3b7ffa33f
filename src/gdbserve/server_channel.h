#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "gdbwire/byte_stream.h"
#include "gdbwire/packet_codec.h"

namespace tavik::gdbserve {

// The server's end of a debugger's connection, which never keeps its caller
// waiting on the debugger: packets go out through a bounded buffer as the
// connection takes them, acknowledgements are counted as they come (a '-'
// sends the last packet again), and the debugger's packets are acknowledged
// as they are read. A debugger that lets the buffer overflow, or refuses a
// packet kSendAttempts times, is dropped.
class ServerChannel {
  public:
    // Bytes that may wait unsent when a packet comes; that packet joins them.
    static constexpr std::size_t kOutputLimit = std::size_t{1} << 20;
    static constexpr int kSendAttempts = 5;
    // The most one Receive reads: a debugger that keeps sending cannot keep it.
    static constexpr std::size_t kReadLimit = 64 * 1024;

    struct Incoming {
        bool interrupt = false;  // Ctrl-C; else a packet
        std::string payload;
    };

    explicit ServerChannel(ByteStream& stream) : stream_(stream) {}

    // Reads what came within `waitMs` (0: only what is there), once what
    // came before is taken: a debugger that sends faster than it is answered
    // waits in its own connection.
    void Receive(int waitMs);
    // The next packet or interrupt read, in the order they came.
    std::optional<Incoming> Next();
    // Frames `payload` and sends what the connection takes of it now.
    void Send(std::string_view payload);
    // Sends what the connection takes now of what still waits.
    void Flush();

    // After "QStartNoAckMode" neither end acknowledges packets.
    void SetNoAck(bool noAck) { noAck_ = noAck; }
    // The debugger was dropped, or hung up and all it sent is taken.
    bool closed() const {
        return state_ == State::Dropped || (state_ == State::HungUp && incoming_.empty());
    }

  private:
    enum class State : std::uint8_t { Open, HungUp, Dropped };

    void Take(WireEvent event);
    // Sends `bytes` after what waits, or drops the debugger when too much does.
    void Queue(std::string_view bytes);
    void Drop();

    ByteStream& stream_;
    PacketDecoder decoder_;
    std::deque<Incoming> incoming_;
    std::string output_;      // bytes the connection has not taken yet
    std::string lastPacket_;  // framed, for a '-'
    int unacknowledged_ = 0;
    int refusals_ = 0;
    bool noAck_ = false;
    State state_ = State::Open;
};

}  // namespace tavik::gdbserve
