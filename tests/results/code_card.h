/*
 * Simulates the cartridge end of the link for tests. Every byte the link writes to `port` goes
 * through OnByte, a state machine that answers 0x69 and 0x6E in Idle, treats the byte after 0x6E
 * as a command, and then either queues the four status bytes as replies or reads a write's 8-byte
 * header, one ignored byte and the data. `commands` and `writes` grow until Forget; the parse
 * state lives on past it. Setting `silent` answers every byte with 0x00 and stops parsing.
 */
#pragma once

// A cartridge for the code table tests: it answers the handshake, the status
// query, memory writes and Resume byte for byte, keeps the order of the
// commands it took and the bytes of every write, and can stay silent.
#include <cstdint>
#include <deque>
#include <vector>

#include "support/scripted_port.h"

namespace tavik::test {

class CodeCard {
  public:
    // Each of these codes is recorded in `commands`, but only the first two change what the card
    // reads next; Resume is recorded only.
    static constexpr std::uint8_t kQueryStatus = 0x07;
    static constexpr std::uint8_t kWriteMemory = 0x09;
    static constexpr std::uint8_t kResume = 0x0D;

    // `address` and `count` come from the header; `data` grows until it holds `count` bytes, so a
    // write cut short keeps fewer.
    struct Write {
        std::uint32_t address = 0;
        std::uint32_t count = 0;
        std::vector<std::uint8_t> data;
    };

    CodeCard() {
        // The byte OnByte returns is the card's reply to the byte just written.
        port.onWrite([this](std::uint8_t byte) { return OnByte(byte); });
    }

    ScriptedPort port;
    // Sent most significant byte first, so 0x00000002 answers as 00 00 00 02.
    std::uint32_t status = 0x00000002;  // a game is running
    bool silent = false;                // no handshake: the link fails
    std::vector<std::uint8_t> commands;
    std::vector<Write> writes;

    // The words of the last write, little-endian as they lie in console memory.
    std::vector<std::uint32_t> LastTableWords() const {
        std::vector<std::uint32_t> words;
        if (writes.empty()) return words;
        const std::vector<std::uint8_t>& data = writes.back().data;
        for (std::size_t k = 0; k + 3 < data.size(); k += 4)
            words.push_back(std::uint32_t{data[k]} | std::uint32_t{data[k + 1]} << 8 |
                            std::uint32_t{data[k + 2]} << 16 | std::uint32_t{data[k + 3]} << 24);
        return words;
    }
    // State and queued replies are kept, so a command the link is still sending goes on being
    // parsed.
    void Forget() {
        commands.clear();
        writes.clear();
    }

  private:
    enum class State { Idle, Code, Reply, WriteHeader, WritePad, WriteData };

    std::uint8_t OnByte(std::uint8_t byte) {
        // Checked before the state, so the state stays where it was while silent.
        if (silent) return 0x00;
        switch (state_) {
            case State::Idle:
                if (byte == 0x69) return 0x64;
                if (byte == 0x6E) {
                    state_ = State::Code;
                    return 0x6F;
                }
                return 0x00;
            case State::Code:
                Command(byte);
                return 0x00;
            // Command always queues four bytes before choosing Reply, so the queue is never empty
            // here; after the fourth byte the card is Idle.
            case State::Reply: {
                const std::uint8_t reply = replies_.front();
                replies_.pop_front();
                if (replies_.empty()) state_ = State::Idle;
                return reply;
            }
            case State::WriteHeader:
                // The header arrives big-endian: after 80 00 0A 00 00 00 00 14 the address is
                // 0x80000A00 and the count 20.
                header_ = (header_ << 8) | byte;
                if (++headerBytes_ == 8) {
                    writes.push_back({static_cast<std::uint32_t>(header_ >> 32),
                                      static_cast<std::uint32_t>(header_),
                                      {}});
                    state_ = State::WritePad;
                }
                return 0x00;
            case State::WritePad:
                // The byte after the header is skipped; a count of 0 ends the write with no data.
                state_ = writes.back().count == 0 ? State::Idle : State::WriteData;
                return 0x00;
            case State::WriteData:
                writes.back().data.push_back(byte);
                if (writes.back().data.size() == writes.back().count) state_ = State::Idle;
                return 0x00;
        }
        return 0x00;
    }

    // Every command byte is recorded; any code other than these two leaves the card Idle.
    void Command(std::uint8_t code) {
        commands.push_back(code);
        state_ = State::Idle;
        if (code == kQueryStatus) {
            for (int k = 3; k >= 0; --k)
                replies_.push_back(static_cast<std::uint8_t>(status >> (8 * k)));
            state_ = State::Reply;
        } else if (code == kWriteMemory) {
            header_ = 0;
            headerBytes_ = 0;
            state_ = State::WriteHeader;
        }
    }

    State state_ = State::Idle;
    std::deque<std::uint8_t> replies_;
    // 64 bits so the address (high half) and count (low half) fit together.
    std::uint64_t header_ = 0;
    int headerBytes_ = 0;
};

}  // namespace tavik::test
