/*
 * Drives one remote-protocol connection on top of PacketDecoder: Pump reads what the stream has
 * and passes each decoded event to Handle, which counts acknowledgements, queues packets and
 * interrupts in pending_, and answers packets with '+' or '-'. Send and Receive loop over Pump
 * until their condition holds, each against one deadline fixed up front and measured with MsLeft.
 * Once a read or write finds the connection gone, closed_ stays set and Pump reads nothing more.
 */
#include "gdbwire/packet_channel.h"

#include <chrono>

namespace tavik {

namespace {
using SteadyTime = std::chrono::steady_clock;
}  // namespace

int MsLeft(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyTime::now());
    // A passed deadline clamps to 0, which Read takes as "only what is there now", so the last
    // round is still one non-blocking look.
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

void PacketChannel::Handle(WireEvent event) {
    switch (event.kind) {
        case WireEvent::Kind::Ack:
            ++acks_;
            break;
        case WireEvent::Kind::Nak:
            ++naks_;
            break;
        case WireEvent::Kind::Interrupt:
            pending_.push_back({true, {}});
            break;
        case WireEvent::Kind::Packet:
            // Acknowledged as soon as it is decoded, before the caller takes it from pending_,
            // unless no-ack mode is on.
            if (!noAck_) stream_.Write("+");
            pending_.push_back({false, std::move(event.payload)});
            break;
        case WireEvent::Kind::BadPacket:
            if (!noAck_) stream_.Write("-");
            break;
        case WireEvent::Kind::Notification:
            break;  // asynchronous notifications are not asked for
    }
}

bool PacketChannel::Pump(int timeoutMs) {
    if (closed_) return false;
    std::uint8_t buffer[4096];
    const int got = stream_.Read(buffer, sizeof buffer, timeoutMs);
    if (got < 0) {
        closed_ = true;
        error_ = "the connection was closed";
        return false;
    }
    for (int i = 0; i < got; ++i)
        if (auto event = decoder_.Feed(buffer[i])) Handle(std::move(*event));
    return true;
}

PacketChannel::Wait PacketChannel::WaitForAck(int timeoutMs) {
    const auto deadline = SteadyTime::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // A '-' wins over a '+' counted in the same reads; only the counter that answers is reset,
        // the other stays for the next wait.
        if (naks_ > 0) {
            naks_ = 0;
            return Wait::Nak;
        }
        if (acks_ > 0) {
            acks_ = 0;
            return Wait::Ack;
        }
        const int left = MsLeft(deadline);
        if (!Pump(left)) return Wait::Closed;
        // With no time left the Pump above was a non-blocking look; if it brought no
        // acknowledgement the wait ends, otherwise the next round returns it.
        if (left == 0 && acks_ == 0 && naks_ == 0) return Wait::TimedOut;
    }
}

bool PacketChannel::Send(std::string_view payload, int timeoutMs) {
    if (closed_) {
        error_ = "the connection was closed";
        return false;
    }
    const std::string framed = FramePacket(payload);
    // One limit for every attempt: a peer that keeps refusing does not
    // start the wait again each time.
    const auto deadline = SteadyTime::now() + std::chrono::milliseconds(timeoutMs);
    // Counts left from an earlier exchange are discarded so they cannot answer this packet.
    acks_ = naks_ = 0;
    for (int attempt = 0; attempt < kSendAttempts; ++attempt) {
        if (!stream_.Write(framed)) {
            closed_ = true;
            error_ = "the connection was closed";
            return false;
        }
        // In no-ack mode a successful write is the whole exchange.
        if (noAck_) return true;
        switch (WaitForAck(MsLeft(deadline))) {
            case Wait::Ack:
                return true;
            case Wait::Nak:
                continue;
            case Wait::TimedOut:
                error_ = "no acknowledgement";
                return false;
            case Wait::Closed:
                return false;
        }
    }
    error_ = "the packet was refused " + std::to_string(kSendAttempts) + " times";
    return false;
}

std::optional<PacketChannel::Incoming> PacketChannel::Receive(int timeoutMs) {
    const auto deadline = SteadyTime::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Queued packets come out before any read, even after the connection closed.
        if (!pending_.empty()) {
            Incoming next = std::move(pending_.front());
            pending_.pop_front();
            return next;
        }
        const int left = MsLeft(deadline);
        if (!Pump(left)) return std::nullopt;
        if (left == 0 && pending_.empty()) {
            error_ = "no reply";
            return std::nullopt;
        }
    }
}

void PacketChannel::DiscardPending() {
    // One non-blocking read first, so bytes that already arrived are dropped too instead of being
    // taken as the next reply.
    Pump(0);
    pending_.clear();
}

bool PacketChannel::SendInterrupt() {
    // A single raw byte, not framed; no acknowledgement is waited for.
    const char interrupt = static_cast<char>(kInterruptByte);
    if (stream_.Write(std::string_view(&interrupt, 1))) return true;
    closed_ = true;
    error_ = "the connection was closed";
    return false;
}

}  // namespace tavik
