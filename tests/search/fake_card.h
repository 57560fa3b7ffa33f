/*
 * Stands in for the console end of the link: every byte the code under test writes to port goes to
 * OnByte, which returns the one reply byte owed for it from a queue. A small state machine walks
 * each exchange: two handshake bytes while idle, one command code, then bytes to skip while queued
 * replies drain, and for a read an eight-byte header that gives an address and a count. Reads are
 * answered from ram with a one-byte sum and logged in reads, while halts and resumes are only
 * counted. Tests set memory with the Poke helpers and may set readsBeforeSilence to make the card
 * stop answering for good.
 */
#pragma once

// A small cartridge for the search tests: it answers the status, read, halt
// and resume commands byte for byte from a memory image the test controls,
// counts the reads, and can fall silent after a number of them.
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "support/scripted_port.h"

namespace tavik::test {

class FakeCard {
  public:
    static constexpr std::uint32_t kRamSize = 0x200000;

    // Each byte written to the port is answered at once by OnByte, so reply order follows write
    // order exactly.
    FakeCard() : ram(kRamSize, 0) {
        port.onWrite([this](std::uint8_t byte) { return OnByte(byte); });
    }

    ScriptedPort port;
    std::vector<std::uint8_t> ram;
    std::uint32_t status = 0x00001234;  // a game is running
    // After this many complete reads the card falls silent (no handshake).
    std::size_t readsBeforeSilence = SIZE_MAX;
    // One entry per completed read header, in order, with the address and byte count as decoded.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> reads;  // address, count
    int halts = 0;
    int resumes = 0;

    void Poke8(std::uint32_t offset, std::uint8_t v) { ram[offset] = v; }
    // Poke16 and Poke32 store the value little-endian: Poke16(0x100, 0x1234) puts 0x34 at 0x100
    // and 0x12 at 0x101.
    void Poke16(std::uint32_t offset, std::uint16_t v) {
        ram[offset] = static_cast<std::uint8_t>(v);
        ram[offset + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    void Poke32(std::uint32_t offset, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) ram[offset + k] = static_cast<std::uint8_t>(v >> (8 * k));
    }
    // Width code 0 writes a byte, 1 a half word and any other code a word, cutting v to that
    // width.
    void Poke(int widthCode, std::uint32_t offset, std::uint32_t v) {
        if (widthCode == 0)
            Poke8(offset, static_cast<std::uint8_t>(v));
        else if (widthCode == 1)
            Poke16(offset, static_cast<std::uint16_t>(v));
        else
            Poke32(offset, v);
    }

  private:
    enum class State { Idle, Code, Ignore, ReadHeader };

    std::uint8_t OnByte(std::uint8_t byte) {
        if (dead_) return 0x00;
        switch (state_) {
            case State::Idle:
                // The limit is checked only in Idle, so a read already under way finishes. With
                // readsBeforeSilence of 20, the first byte after the 20th read kills the card.
                if (reads.size() >= readsBeforeSilence) {
                    dead_ = true;
                    return 0x00;
                }
                // Only 0x6E moves on to a command; 0x69 is answered but leaves the card idle.
                if (byte == 0x69) out_.push_back(0x64);
                if (byte == 0x6E) {
                    out_.push_back(0x6F);
                    state_ = State::Code;
                }
                break;
            case State::Code:
                Command(byte);
                break;
            case State::Ignore:
                // When the skip count runs out, a pending read header is collected next; once that
                // state is entered, pendingHeader_ is cleared on the following line.
                if (--ignore_ == 0) state_ = pendingHeader_ ? State::ReadHeader : State::Idle;
                pendingHeader_ = pendingHeader_ && state_ != State::ReadHeader;
                break;
            case State::ReadHeader:
                // Header bytes arrive most significant first: the first four form the address, the
                // last four the count.
                header_ = (header_ << 8) | byte;
                if (++headerBytes_ == 8) StartReply();
                break;
        }
        // While the queue is empty, for example during the header bytes, the card answers 0x00.
        if (out_.empty()) return 0x00;
        const std::uint8_t reply = out_.front();
        out_.pop_front();
        return reply;
    }

    void Command(std::uint8_t code) {
        out_.push_back(0x00);  // the reply to the code byte itself
        state_ = State::Idle;
        switch (code) {
            case 0x01:
                header_ = 0;
                headerBytes_ = 0;
                // These four bytes answer the four skipped bytes that follow the code, and the
                // header is read after them.
                for (std::uint8_t marker : {0x12, 0x34, 0x56, 0x78}) out_.push_back(marker);
                Ignore(4);
                pendingHeader_ = true;
                break;
            case 0x07:
                // Status goes out most significant byte first, one byte for each of the four
                // skipped bytes.
                for (int k = 3; k >= 0; --k)
                    out_.push_back(static_cast<std::uint8_t>(status >> (8 * k)));
                Ignore(4);
                break;
            case 0x02:
                ++halts;
                break;
            case 0x0D:
                ++resumes;
                break;
            default:
                break;
        }
    }

    void Ignore(std::size_t bytes) {
        ignore_ = bytes;
        state_ = State::Ignore;
    }

    void StartReply() {
        // For header bytes 80 1F 00 00 00 01 00 00, the address is 0x801F0000 and the count
        // 0x10000.
        const auto address = static_cast<std::uint32_t>(header_ >> 32);
        const auto count = static_cast<std::uint32_t>(header_);
        reads.emplace_back(address, count);
        out_.push_back(0x00);  // the reply to the last header byte
        std::uint8_t sum = 0;
        for (std::uint32_t k = 0; k < count; ++k) {
            // kRamSize is a power of two, so the mask drops the high address bits: 0x801F0000
            // reads from 0x1F0000.
            const std::uint8_t value = ram[(address + k) & (kRamSize - 1)];
            out_.push_back(value);
            // The sum wraps modulo 256.
            sum = static_cast<std::uint8_t>(sum + value);
        }
        out_.push_back(sum);
        for (int k = 0; k < 8; ++k) out_.push_back(0x00);  // while the PC sends two zero words
        out_.push_back(0x4F);
        out_.push_back(0x4B);
        // The skip count equals the bytes queued after this one, so the card is idle again just as
        // the last of them goes out.
        Ignore(count + 1 + 8 + 2);
    }

    State state_ = State::Idle;
    std::deque<std::uint8_t> out_;
    std::size_t ignore_ = 0;
    bool pendingHeader_ = false;
    std::uint64_t header_ = 0;
    int headerBytes_ = 0;
    bool dead_ = false;
};

}  // namespace tavik::test
