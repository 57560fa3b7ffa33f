#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/port_io.h"

namespace tavik::test {

// A link card that records every byte the PC writes and plays the card's
// replies from a script. Each write to the data port takes the next scripted
// reply (0x00 when the script is empty); passive reads of the data port show
// the reply in place, or the next of the `peeks` queue when one is queued.
class ScriptedPort final : public PortIo {
public:
    explicit ScriptedPort(std::uint16_t base = 0x310) : base_(base) {}

    std::uint8_t in(std::uint16_t port) override;
    void out(std::uint16_t port, std::uint8_t value) override;

    // Replies to the next writes, in order.
    void reply(std::initializer_list<std::uint8_t> bytes) { replies_.insert(replies_.end(), bytes); }
    void reply(const std::vector<std::uint8_t>& bytes) { replies_.insert(replies_.end(), bytes.begin(), bytes.end()); }
    void replyWord(std::uint32_t word);  // most significant byte first
    // The card's side of a successful handshake: 'd' for 'i', 'o' for 'n'.
    void replyHandshake() { reply({0x64, 0x6F}); }
    // A handshake and the (ignored) reply to the command byte.
    void replyOpening() { reply({0x64, 0x6F, 0x00}); }
    // Values the data port shows to passive reads, in order, before falling back.
    void peek(std::initializer_list<std::uint8_t> bytes) { peeks_.insert(peeks_.end(), bytes); }

    // The byte the data port rests at, as if the card had put it there.
    void present(std::uint8_t value) { data_ = value; }
    void setAlwaysBusy(bool busy) { alwaysBusy_ = busy; }
    // Called for every write, so a test can play a card with its own logic.
    void onWrite(std::function<std::uint8_t(std::uint8_t)> card) { card_ = std::move(card); }

    const std::vector<std::uint8_t>& written() const { return written_; }
    void clearWritten() { written_.clear(); }
    std::size_t pendingReplies() const { return replies_.size(); }
    std::size_t dataReads() const { return dataReads_; }
    std::size_t foreignPortAccesses() const { return foreign_; }

private:
    std::uint16_t base_;
    std::deque<std::uint8_t> replies_;
    std::deque<std::uint8_t> peeks_;
    std::vector<std::uint8_t> written_;
    std::function<std::uint8_t(std::uint8_t)> card_;
    std::uint8_t data_ = 0;
    bool alwaysBusy_ = false;
    std::size_t dataReads_ = 0;
    std::size_t foreign_ = 0;
};

}  // namespace tavik::test
