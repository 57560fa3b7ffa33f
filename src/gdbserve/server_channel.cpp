/*
 * Receive reads what the stream has and feeds it to decoder_, and Take turns each decoded event
 * into acks, naks, resends or queued requests. Next hands those requests out in arrival order.
 * Send frames a reply and remembers it for resending. Queue and Flush write what the stream takes
 * and keep the rest in output_. Drop empties both queues and ends all further traffic.
 */
#include "gdbserve/server_channel.h"

#include <utility>

namespace tavik::gdbserve {

void ServerChannel::Receive(int waitMs) {
    // Nothing more is read while earlier requests wait to be answered, so incoming_ cannot grow
    // when the caller falls behind.
    if (!incoming_.empty()) return;
    std::uint8_t buffer[4096];
    for (std::size_t read = 0; state_ == State::Open && read < kReadLimit;) {
        // Only the first read may wait `waitMs`; later reads in the same call never block, and
        // kReadLimit bounds one call.
        const int got = stream_.Read(buffer, sizeof buffer, read == 0 ? waitMs : 0);
        if (got < 0) state_ = State::HungUp;
        if (got <= 0) return;
        read += static_cast<std::size_t>(got);
        // Feeding stops as soon as Take drops the channel.
        for (int i = 0; i < got && state_ == State::Open; ++i)
            if (auto event = decoder_.Feed(buffer[i])) Take(std::move(*event));
    }
}

void ServerChannel::Take(WireEvent event) {
    switch (event.kind) {
        case WireEvent::Kind::Ack:
            if (unacknowledged_ > 0) --unacknowledged_;
            refusals_ = 0;
            break;
        case WireEvent::Kind::Nak:
            // A nak means nothing in no-ack mode or with no packet awaiting its ack; after
            // kSendAttempts naks in a row, with no ack between them, the connection is dropped.
            if (noAck_ || unacknowledged_ == 0) break;
            if (++refusals_ >= kSendAttempts)
                Drop();
            else
                Queue(lastPacket_);
            break;
        case WireEvent::Kind::Interrupt:
            incoming_.push_back({true, {}});
            break;
        case WireEvent::Kind::Packet:
            // The ack goes out before the request is handed on.
            if (!noAck_) Queue("+");
            incoming_.push_back({false, std::move(event.payload)});
            break;
        case WireEvent::Kind::BadPacket:
            if (!noAck_) Queue("-");  // the debugger sends it again
            break;
        case WireEvent::Kind::Notification:
            break;  // a debugger sends none
    }
}

std::optional<ServerChannel::Incoming> ServerChannel::Next() {
    if (incoming_.empty()) return std::nullopt;
    Incoming next = std::move(incoming_.front());
    incoming_.pop_front();
    return next;
}

void ServerChannel::Send(std::string_view payload) {
    lastPacket_ = FramePacket(payload);
    if (!noAck_) ++unacknowledged_;
    Queue(lastPacket_);
}

void ServerChannel::Queue(std::string_view bytes) {
    if (state_ == State::Dropped) return;
    // When the debugger stops reading, the connection is dropped instead of letting output_ grow;
    // the check comes before the append.
    if (output_.size() > kOutputLimit) {
        Drop();
        return;
    }
    output_.append(bytes);
    Flush();
}

void ServerChannel::Flush() {
    while (!output_.empty()) {
        const int taken = stream_.WriteSome(output_);
        // A write error drops the channel; zero bytes taken leaves the rest for the next Flush.
        if (taken < 0) Drop();
        if (taken <= 0) return;
        output_.erase(0, static_cast<std::size_t>(taken));
    }
}

void ServerChannel::Drop() {
    state_ = State::Dropped;
    incoming_.clear();
    output_.clear();
}

}  // namespace tavik::gdbserve
