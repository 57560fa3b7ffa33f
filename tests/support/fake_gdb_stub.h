#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gdbwire/byte_stream.h"
#include "gdbwire/packet_codec.h"

namespace tavik::test {

// A debugger stub for tests, behind a ByteStream: a sparse little-endian
// memory, the 38 MIPS registers gdb numbers (GPRs, sr, lo, hi, bad, cause,
// pc) and a log of every request. The test makes it stop (Stop) and picks its
// faults: refused or unsupported packets, damaged replies, a closed line, a
// stop reply nobody asked for, Ctrl-C bytes in place of an answer.
class FakeGdbStub final : public ByteStream {
  public:
    static constexpr int kRegisters = 38;
    static constexpr int kPc = 37;

    // ByteStream: what the backend writes and reads.
    bool Write(std::string_view bytes) override;
    int Read(std::uint8_t* buffer, std::size_t capacity, int timeoutMs) override;

    // --- the target ---
    std::uint64_t mappedFrom = 0;  // memory outside [from, to) answers E01
    std::uint64_t mappedTo = 0x100000000;
    std::uint8_t Peek(std::uint64_t address) const;
    void Poke(std::uint64_t address, std::uint8_t value) { memory_[address] = value; }
    std::array<std::uint32_t, kRegisters> regs{};
    bool running = false;
    std::string stopStatus = "S05";  // what "?" answers while stopped
    // While running: sends `reply` as the stop ("T05swbreak:;"), pc at `pc`.
    void Stop(const std::string& reply, std::uint32_t pc);
    // A single step ("s"): what the instruction does; the stub then stops with T05.
    std::function<void(FakeGdbStub&)> onStep = [](FakeGdbStub& stub) { stub.regs[kPc] += 4; };
    // What Ctrl-C stops with.
    std::string interruptReply = "T02";

    // --- its manners ---
    std::string features = "PacketSize=1000;swbreak+";
    std::set<char> unsupported;     // first letters answered with an empty packet
    std::set<char> refused;         // first letters answered with "E01"
    std::uint32_t shortReads = 0;   // m replies carry at most this many bytes (0: all)
    bool runLengthReplies = false;  // m replies shorten runs with '*'
    int corruptReplies = 0;         // the next replies go out with a wrong checksum
    int closeAfter = -1;            // requests answered before the line goes dead
    // An unasked stop reply, as qemu-system's stub sends one when a
    // connection opens, goes out just before the answer to request number
    // `strayStopAt` (0: the first).
    int strayStopAt = -1;
    // Requests with this first letter get no answer: a Ctrl-C byte comes
    // every `babbleEveryMs` instead, kBabbleBytes of them at most (so a wait
    // that each byte starts again still ends).
    static constexpr int kBabbleBytes = 100;
    char babbleOn = 0;
    int babbleEveryMs = 20;

    // --- what it saw ---
    std::vector<std::string> requests;
    int interrupts = 0;
    std::set<std::string> points;  // "Z0,80010000,4" as inserted
    bool closed() const { return closed_; }

  private:
    void Handle(const std::string& request);
    std::string Answer(const std::string& request);
    std::string ReadMemory(const std::string& args);
    std::string WriteMemory(const std::string& args);
    void Reply(const std::string& payload);
    // Waits up to `timeoutMs` for the next babbled byte.
    void Babble(int timeoutMs);

    std::map<std::uint64_t, std::uint8_t> memory_;
    PacketDecoder decoder_;
    std::deque<char> out_;
    std::string lastFramed_;
    bool closed_ = false;
    int babbleLeft_ = 0;
    std::chrono::steady_clock::time_point nextBabble_;
};

// The backend owns its stream; this one leads to a stub the test keeps.
class StubLine final : public ByteStream {
  public:
    explicit StubLine(ByteStream& stub) : stub_(stub) {}
    bool Write(std::string_view bytes) override { return stub_.Write(bytes); }
    int Read(std::uint8_t* buffer, std::size_t capacity, int timeoutMs) override {
        return stub_.Read(buffer, capacity, timeoutMs);
    }

  private:
    ByteStream& stub_;
};

}  // namespace tavik::test
