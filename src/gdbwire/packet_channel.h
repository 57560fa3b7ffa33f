#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "gdbwire/byte_stream.h"
#include "gdbwire/packet_codec.h"

namespace tavik {

// Whole milliseconds until `deadline`, 0 once it has passed: a wait made of
// several waits keeps one limit.
int MsLeft(std::chrono::steady_clock::time_point deadline);

// One end of a remote-protocol connection: packets out with their
// acknowledgement (resent on '-'), packets and interrupts in (each packet
// acknowledged, a damaged one answered with '-' so the peer resends).
class PacketChannel {
  public:
    static constexpr int kSendAttempts = 5;

    struct Incoming {
        bool interrupt = false;  // Ctrl-C; else a packet
        std::string payload;
    };

    explicit PacketChannel(ByteStream& stream) : stream_(stream) {}

    // Sends `payload` and waits up to `timeoutMs` in all for its '+'. False
    // when the peer refuses it kSendAttempts times, closes, or stays silent.
    bool Send(std::string_view payload, int timeoutMs);
    // The next packet or interrupt within `timeoutMs`; null on time-out or
    // once the peer closed (see closed()).
    std::optional<Incoming> Receive(int timeoutMs);
    bool SendInterrupt();
    // Drops what came unasked (a reply sent twice, say) before a new request.
    void DiscardPending();

    // Gives the connection up (a reply that came too late could be taken
    // for the answer to the next request): every call fails from now on.
    void Abandon(std::string why) {
        closed_ = true;
        error_ = std::move(why);
    }

    // After "QStartNoAckMode" both ends stop acknowledging.
    void SetNoAck(bool noAck) { noAck_ = noAck; }
    bool closed() const { return closed_; }
    // Why the last Send or Receive came back empty.
    const std::string& error() const { return error_; }

  private:
    enum class Wait { Ack, Nak, TimedOut, Closed };
    Wait WaitForAck(int timeoutMs);
    // Reads what the stream has (up to `timeoutMs`) and decodes it into
    // pending_ / the ack counters. False once the stream is gone.
    bool Pump(int timeoutMs);
    void Handle(WireEvent event);

    ByteStream& stream_;
    PacketDecoder decoder_;
    std::deque<Incoming> pending_;
    int acks_ = 0;
    int naks_ = 0;
    bool noAck_ = false;
    bool closed_ = false;
    std::string error_;
};

}  // namespace tavik
