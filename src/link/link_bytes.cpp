// The byte layer: single bytes and words over the link card's ports, and the
// attention handshake that opens every command.
#include "link/link.h"

namespace tavik {

namespace {
// Polls between two clock readings: the hot path stays free of clock reads.
constexpr unsigned kPollsPerClockRead = 4096;

// Times a wait inside a command against the stall limit. The clock is read
// only every kPollsPerClockRead polls, and the time counts from the first
// reading, so a card that answers quickly never costs a clock read.
class StallWatch {
  public:
    explicit StallWatch(Clock& clock) : clock_(clock) {}

    // Called once per poll; true once the wait has run past the limit.
    bool Expired() {
        if (++polls_ % kPollsPerClockRead != 0) return false;
        const std::uint32_t now = clock_.nowMs();
        if (!timing_) {
            start_ = now;
            timing_ = true;
            return false;
        }
        return elapsedMs(start_, now) > CLink::kStallLimitMs;
    }

  private:
    Clock& clock_;
    unsigned polls_ = 0;
    std::uint32_t start_ = 0;
    bool timing_ = false;
};
}  // namespace

void CLink::WaitReady() {
    if (stalled_) return;
    StallWatch watch(*clock_);
    while ((port_->in(statusPort()) & 0x01) != 0) {
        if (watch.Expired()) {
            stalled_ = true;
            return;
        }
    }
}

std::uint8_t CLink::PeekByte() {
    // A stub has no port: its pending stop is the break signal.
    if (remote_) return remote_->BreakSignalled() ? kBreakSignal : 0;
    return port_->in(dataPort());
}

std::uint8_t CLink::ExchangeByte(std::uint8_t value) {
    // After a stall the rest of the command is skipped at once rather than
    // waiting out the limit on every byte.
    if (stalled_) return 0;
    port_->out(dataPort(), value);
    WaitReady();
    return stalled_ ? 0 : port_->in(dataPort());
}

void CLink::SendWord(std::uint32_t word) {
    ExchangeByte(static_cast<std::uint8_t>(word >> 24));
    ExchangeByte(static_cast<std::uint8_t>(word >> 16));
    ExchangeByte(static_cast<std::uint8_t>(word >> 8));
    ExchangeByte(static_cast<std::uint8_t>(word));
}

std::uint32_t CLink::ReceiveWord() {
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) word = (word << 8) | ReceiveByte();
    return word;
}

bool CLink::WaitForByte(std::uint8_t wanted, bool passive) {
    StallWatch watch(*clock_);
    for (;;) {
        const std::uint8_t got = passive ? PeekByte() : ReceiveByte();
        if (stalled_) return false;
        if (got == wanted) return true;
        if (watch.Expired()) {
            stalled_ = true;
            return false;
        }
    }
}

// One step of the handshake: busy clear, then `wanted` on the data port, each
// within kHandshakeLimitMs. The first read of each wait comes before the first
// look at the clock, so a ready card never waits on it.
bool CLink::WaitHandshakeStep(std::uint8_t wanted) {
    std::uint32_t start = clock_->nowMs();
    while ((port_->in(statusPort()) & 0x01) != 0)
        if (elapsedMs(start, clock_->nowMs()) > kHandshakeLimitMs) return false;
    start = clock_->nowMs();
    while (port_->in(dataPort()) != wanted)
        if (elapsedMs(start, clock_->nowMs()) > kHandshakeLimitMs) return false;
    return true;
}

int CLink::Handshake() {
    port_->out(dataPort(), kAttention);
    if (!WaitHandshakeStep(kAttentionReply)) return -1;
    port_->out(dataPort(), kHandshakeEnd);
    if (!WaitHandshakeStep(kHandshakeEndReply)) return -1;
    return 0;
}

bool CLink::SendCommand(std::uint8_t code) {
    stalled_ = false;
    bool ready = false;
    for (int attempt = 0; attempt < kHandshakeAttempts && !ready; ++attempt)
        ready = Handshake() == 0;
    if (!ready) return false;
    ExchangeByte(code);
    return !stalled_;
}

}  // namespace tavik
