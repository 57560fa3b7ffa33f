/*
 * Plays a card on the data port at base_. Each write is logged and sets the resting reply, taken
 * from the onWrite callback when one is set and otherwise from the reply queue. The status port
 * shows busy only when set always busy, and any other port is counted as foreign.
 */
#include "support/scripted_port.h"

namespace tavik::test {

std::uint8_t ScriptedPort::in(std::uint16_t port) {
    if (port == base_ + 2) return alwaysBusy_ ? 0x01 : 0x00;
    if (port != base_) {
        ++foreign_;
        return 0xFF;
    }
    ++dataReads_;
    // A queued peek is shown ahead of the resting reply and does not consume it.
    if (!peeks_.empty()) {
        const std::uint8_t value = peeks_.front();
        peeks_.pop_front();
        return value;
    }
    return data_;
}

void ScriptedPort::out(std::uint16_t port, std::uint8_t value) {
    if (port != base_) {
        ++foreign_;
        return;
    }
    written_.push_back(value);
    // While a callback is set it replaces the reply queue entirely, and queued replies stay
    // unused.
    if (card_) {
        data_ = card_(value);
    } else if (!replies_.empty()) {
        data_ = replies_.front();
        replies_.pop_front();
    } else {
        data_ = 0x00;
    }
}

void ScriptedPort::replyWord(std::uint32_t word) {
    reply({static_cast<std::uint8_t>(word >> 24), static_cast<std::uint8_t>(word >> 16),
           static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)});
}

}  // namespace tavik::test
