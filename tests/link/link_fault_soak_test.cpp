// The link through a bad cable: thousands of mixed commands (reads, writes,
// status, registers, breakpoint runs) against the simulated console, each with
// at most one fault at a random byte of it. Every command must succeed with
// the console's true data or fail; none may keep the link past its time
// limits; a command without a fault succeeds even right after a failed one;
// and the scratch window of console memory holds what the writes put there.
//
// What the protocol lets us promise about writes: a write has no checksum and
// no acknowledgement, so one that failed may have landed in part, and the
// cartridge, still taking its data, stores the next command's attention byte
// in the next cell before the silence tells it the PC gave up (and the 'n'
// after it, when a changed reply looked like the card's 'd'). A byte in the
// range of a failed write holds its old value, the new one, 'i' or 'n'; a
// later read or successful write settles it. For the same reason a byte lost
// or changed on its way to the card is only planned where a check of the
// replies follows (reads): anywhere else the card would act on it unseen.
//
// TAVIK_SOAK_OPS and TAVIK_SOAK_SEED run a longer or another soak.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "link/link.h"
#include "protocol/cartridge_protocol.h"
#include "protocol/register_order.h"
#include "sim/game/demo_game_symbols.h"
#include "sim/machine.h"
#include "sim/simulated_console.h"
#include "support/fault_port.h"

namespace tavik {
namespace {

using test::Fault;
using test::FaultKind;
using test::FaultPort;
namespace game = sim::demo_game;

// RAM the demo game never touches: the shadow of the writes covers it.
constexpr PsxAddress kWindow = 0x80180000;
constexpr std::uint32_t kWindowSize = 0x2000;
// Every reading of the link's clock moves it on this much, so the one-second
// handshake wait is a dozen polls and the stall limit 33 rounds of 4096 polls.
constexpr std::uint32_t kStepMs = 100;
constexpr std::uint32_t kShortMs = 1500;  // a slow card: inside every limit, with room to retry
constexpr std::uint32_t kLongMs = 6000;   // longer than three handshakes and the stall limit
// The longest one command may hold the link: three handshakes that fail at
// their second step, then a stall.
constexpr std::uint32_t kCommandLimitMs =
    CLink::kHandshakeAttempts * 2 * (CLink::kHandshakeLimitMs + 2 * kStepMs) +
    CLink::kStallLimitMs + 2 * kStepMs;
// Far more port accesses than any bounded command makes.
constexpr std::uint64_t kAccessLimit = 5'000'000;
constexpr std::uint32_t kPollMs = 10;  // the run control's look at the port while a game runs
constexpr int kHitPolls = 20;          // a break on a once-a-frame address hits well within these
constexpr std::uint8_t kBlockK0 = 7;   // the exception handler's scratch registers: the game
constexpr std::uint8_t kBlockK1 = 8;   // never reads them, so any value is safe to set

// The console reads the link's time without moving it: only the link's own
// readings and the test move time on.
class TimeView final : public Clock {
  public:
    explicit TimeView(const ManualClock& clock) : clock_(clock) {}
    std::uint32_t nowMs() override { return clock_.peek(); }

  private:
    const ManualClock& clock_;
};

int EnvOr(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

enum class Op { Read, Write, Status, GetRegisters, SetRegister, Halt, Resume, Arm, Acknowledge };
enum class Promise { Succeeds, Fails, Either };

const char* Name(Op op) {
    static const char* const names[] = {"read",          "write",        "status",
                                        "get registers", "set register", "halt",
                                        "resume",        "arm",          "acknowledge break"};
    return names[static_cast<int>(op)];
}

const char* Name(FaultKind kind) {
    static const char* const names[] = {"drop", "corrupt", "delay", "stop"};
    return names[static_cast<int>(kind)];
}

// A read as the PC sends it when the card keeps step: 'i', 'n', the code, a
// poll per sync marker, address and count, a poll per data byte and the sum,
// two zero words, a poll for each letter of "OK".
constexpr std::uint32_t kReadSyncAt = 3;
constexpr std::uint32_t kReadDataAt = kReadSyncAt + 4 + 8;

// Whether the read checks the reply to its byte `offset`: the sync markers,
// the data with its sum, "OK". The other replies answer bytes the PC sends.
bool ReadChecksReplyTo(std::uint64_t offset, std::uint32_t count) {
    const std::uint64_t ok = kReadDataAt + count + 1 + 8;
    return (offset >= kReadSyncAt && offset < kReadDataAt - 8) ||
           (offset >= kReadDataAt && offset <= kReadDataAt + count) || offset == ok ||
           offset == ok + 1;
}

// Bytes the PC sends in one command when the card keeps step.
std::uint32_t Span(Op op, std::uint32_t count) {
    switch (op) {
        case Op::Read:
            return kReadDataAt + count + 1 + 8 + 2;
        case Op::Write:
            return 12 + count;
        case Op::Status:
            return 7;
        case Op::GetRegisters:
            return 3 + 4 * kTransferredRegisters;
        case Op::SetRegister:
            return 8;
        case Op::Halt:
        case Op::Resume:
            return 3;
        case Op::Arm:
            return 19;
        case Op::Acknowledge:
            return 4 + Span(Op::Read, 4) + Span(Op::GetRegisters, 0);
    }
    return 0;
}

// Where a changed reply may strike: replies the command checks or ignores.
// A status word or a register block carries no check, so none is planned there.
std::uint32_t CorruptibleSpan(Op op, std::uint32_t count) {
    switch (op) {
        case Op::Status:
        case Op::GetRegisters:
            return 3;
        case Op::Acknowledge:
            return 4 + Span(Op::Read, 4);  // the word 0 and the read of the PC
        default:
            return Span(op, count);
    }
}

// What the protocol promises for one command whose bytes start in step with
// the card, when `fault` strikes its byte `offset`.
Promise PromiseFor(Op op, std::uint32_t count, const Fault& fault, std::uint64_t offset) {
    switch (fault.kind) {
        case FaultKind::Delay:
            return fault.ms <= kShortMs ? Promise::Succeeds : Promise::Fails;
        case FaultKind::Stop:
            return Promise::Fails;
        case FaultKind::Drop:  // planned in reads only
            // A lost 'i' or 'n' costs a handshake, a lost sync poll is polled
            // again; after that the card is a byte behind, or out of the command.
            return offset <= 1 || (offset >= kReadSyncAt && offset < kReadDataAt - 8)
                       ? Promise::Succeeds
                       : Promise::Fails;
        case FaultKind::Corrupt:
            if (op == Op::Read)
                return ReadChecksReplyTo(offset, count) ? Promise::Fails : Promise::Succeeds;
            // A hit whose address could not be fetched is no hit the PC can show.
            if (op == Op::Acknowledge && offset >= 4 && ReadChecksReplyTo(offset - 4, 4))
                return Promise::Fails;
            return Promise::Succeeds;
    }
    return Promise::Either;
}

// Per byte of the window, the values the commands so far allow it to hold.
class Shadow {
  public:
    explicit Shadow(const std::uint8_t* now) : allowed_(kWindowSize) {
        for (std::uint32_t i = 0; i < kWindowSize; ++i) allowed_[i].set(now[i]);
    }
    void Wrote(std::uint32_t offset, const std::vector<std::uint8_t>& data) {
        for (std::size_t i = 0; i < data.size(); ++i) {
            allowed_[offset + i].reset();
            allowed_[offset + i].set(data[i]);
        }
    }
    void WriteFailed(std::uint32_t offset, const std::vector<std::uint8_t>& data) {
        for (std::size_t i = 0; i < data.size(); ++i)
            allowed_[offset + i].set(data[i]).set(kAttention).set(kHandshakeEnd);
    }
    // The first byte of `bytes` at `offset` no command could have left there,
    // or -1; the bytes seen settle the cells.
    long Settle(std::uint32_t offset, const std::uint8_t* bytes, std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!allowed_[offset + i].test(bytes[i])) return offset + i;
            allowed_[offset + i].reset();
            allowed_[offset + i].set(bytes[i]);
        }
        return -1;
    }
    long FirstStray(const std::uint8_t* memory) const {
        for (std::uint32_t i = 0; i < kWindowSize; ++i)
            if (!allowed_[i].test(memory[i])) return i;
        return -1;
    }

  private:
    std::vector<std::bitset<256>> allowed_;
};

class LinkFaultSoak : public ::testing::Test {
  protected:
    void SetUp() override {
        link.isCaetla = 1;
        link.breakOnRead = 0;
        link.breakOnWrite = 0;
        link.breakOnExecute = 1;
        console.RunFor(200);  // into the game's frame loop
        ASSERT_TRUE(link.Halt());
        shadow = std::make_unique<Shadow>(Window());
    }

    std::uint8_t* Window() { return console.Memory().Span(kWindow, kWindowSize); }
    std::uint32_t Uniform(std::uint32_t low, std::uint32_t high) {
        return std::uniform_int_distribution<std::uint32_t>(low, high)(rng);
    }

    // Plans at most one fault for the next command, at a byte the command
    // sends while in step with the card.
    void Plan(Op op, std::uint32_t count) {
        if (Uniform(0, 99) >= 40) return;
        Fault fault;
        std::uint32_t span = Span(op, count);
        switch (Uniform(0, op == Op::Read ? 4 : 3)) {
            case 0:
                fault = {FaultKind::Delay, 0, 0, Uniform(1, kShortMs)};
                break;
            case 1:
                fault = {FaultKind::Delay, 0, 0, Uniform(kLongMs, 2 * kLongMs)};
                break;
            case 2:
                fault = {FaultKind::Stop, 0, 0, Uniform(kLongMs, 2 * kLongMs)};
                break;
            case 3:
                fault = {FaultKind::Corrupt, 0, static_cast<std::uint8_t>(Uniform(1, 255)), 0};
                span = CorruptibleSpan(op, count);
                break;
            default:
                fault = {FaultKind::Drop, 0, 0, 0};
                break;
        }
        fault.at = port.bytesOut() + Uniform(0, span - 1);
        port.schedule(fault);
    }

    // Runs one command of the link with a planned fault, checks what the
    // protocol promises for it and the time it held the link; true when it succeeded.
    bool Command(Op op, std::uint32_t count, int linkCommands, const std::function<bool()>& run) {
        const bool calm = !port.disturbed();
        const bool inStep = calm && lastSucceeded;
        const std::uint64_t first = port.bytesOut();
        Plan(op, count);
        port.beginCommand(kAccessLimit);
        const std::uint32_t start = clock.peek();
        const bool ok = run();
        port.clearPending();
        const std::uint32_t held = elapsedMs(start, clock.peek());

        Promise promise = calm ? Promise::Succeeds : Promise::Either;
        std::ostringstream what;
        what << "command " << index << " (" << Name(op) << ", " << count << " bytes, seed " << seed
             << ")";
        if (!port.struck().empty()) {
            const Fault& fault = port.struck().front();
            const std::uint64_t offset = fault.at - first;
            ++struckKinds[static_cast<int>(fault.kind)];
            const bool certain = fault.kind == FaultKind::Stop ||
                                 (fault.kind == FaultKind::Delay && fault.ms > kShortMs);
            promise = inStep || certain ? PromiseFor(op, count, fault, offset) : Promise::Either;
            what << ", " << Name(fault.kind) << " at byte " << offset << " (flip "
                 << int{fault.flip} << ", " << fault.ms << " ms)";
        }
        if (promise == Promise::Succeeds) {
            EXPECT_TRUE(ok) << what.str() << " failed";
        } else if (promise == Promise::Fails) {
            EXPECT_FALSE(ok) << what.str() << " succeeded";
        }
        EXPECT_LE(held, linkCommands * kCommandLimitMs) << what.str() << " held the link";
        description = what.str();
        lastSucceeded = ok;
        ++(ok ? succeeded : failed)[static_cast<int>(op)];
        return ok;
    }

    void Read() {
        PsxAddress address = kWindow;
        std::uint32_t count = 0;
        switch (Uniform(0, 9)) {
            case 0:  // the game's variables
                address = game::kFrameCount.address;
                count = Uniform(1, 64);
                break;
            case 1:  // the cartridge ROM's signature
                address = kCaetlaSignatureAddress;
                count = 6;
                break;
            case 2:  // the scratch pad
                address = 0x1F800000 + Uniform(0, 0x300);
                count = Uniform(1, 256);
                break;
            case 3:  // the BIOS
                address = 0xBFC00000 + 4 * Uniform(0, 0x100);
                count = Uniform(1, 256);
                break;
            default: {
                const std::uint32_t offset = Uniform(0, kWindowSize - 1);
                address = kWindow + offset;
                count = std::min(Uniform(1, 256), kWindowSize - offset);
            }
        }
        std::vector<std::uint8_t> bytes(count);
        if (!Command(Op::Read, count, 1,
                     [&] { return link.ReadMemory(address, count, bytes.data()); }))
            return;
        const std::uint8_t* truth = console.Memory().Span(address, count);
        ASSERT_NE(truth, nullptr);
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), truth))
            << description << " read wrong bytes";
        if (address >= kWindow && address < kWindow + kWindowSize) {
            EXPECT_EQ(shadow->Settle(address - kWindow, bytes.data(), count), -1)
                << description << " shows a byte no write put there";
        }
    }

    void Write() {
        const std::uint32_t offset = Uniform(0, kWindowSize - 1);
        const std::uint32_t count = std::min(Uniform(1, 64), kWindowSize - offset);
        std::vector<std::uint8_t> data(count);
        for (auto& byte : data) byte = static_cast<std::uint8_t>(Uniform(0, 255));
        if (Command(Op::Write, count, 1,
                    [&] { return link.WriteMemory(kWindow + offset, count, data.data()); })) {
            EXPECT_TRUE(std::equal(data.begin(), data.end(), Window() + offset))
                << description << " did not land";
            shadow->Wrote(offset, data);
        } else {
            shadow->WriteFailed(offset, data);
        }
    }

    void ExpectRegistersTrue() {
        for (int block = 0; block < kTransferredRegisters; ++block) {
            const int mips = MipsNumber(block);
            EXPECT_EQ(link.regs[block], console.GetMachine().Register(mips))
                << description << ": " << kBlockRegisterNames[block];
        }
    }
    static int MipsNumber(int block) {
        for (int mips = 0; mips < 32; ++mips)
            if (kMipsToBlockIndex[mips] == block) return mips;
        return 0;
    }

    void Status() {
        std::int64_t status = -1;
        if (Command(Op::Status, 0, 1, [&] { return (status = link.QueryStatus(false)) != -1; })) {
            EXPECT_EQ(status, kStatusInGame) << description;
        }
    }

    void Registers() {
        if (Command(Op::GetRegisters, 0, 1, [&] { return link.GetRegisters(); }))
            ExpectRegistersTrue();
    }

    void SetRegister() {
        const std::uint8_t block = Uniform(0, 1) ? kBlockK0 : kBlockK1;
        const std::uint32_t value = Uniform(0, 0xFFFFFFFF);
        if (Command(Op::SetRegister, 0, 1, [&] { return link.SetRegister(block, value); })) {
            EXPECT_EQ(console.GetMachine().Register(MipsNumber(block)), value) << description;
        }
    }

    void Halt() {
        if (Command(Op::Halt, 0, 1, [&] { return link.Halt(); })) {
            EXPECT_FALSE(console.GameRunning()) << description;
        }
    }

    void Resume() {
        if (Command(Op::Resume, 0, 1, [&] { return link.Resume(); })) {
            EXPECT_TRUE(console.GameRunning()) << description;
        }
        clock.advance(kPollMs);  // the game plays a little before the next command stops it
        console.Advance();
    }

    // Arm, Resume, wait for the hit and fetch it, as the run control does. A
    // step that failed leaves the card's breakpoint and the game unknown:
    // a clean link disarms before the next run.
    void BreakRun() {
        const PsxAddress target = (runs++ % 2 == 0) ? game::kUpdateGame.address : 0x000000B0;
        bool clean = Command(Op::Arm, 0, 1, [&] { return link.SetBreakpoint(target); }) &&
                     Command(Op::Resume, 0, 1, [&] { return link.Resume(); });
        if (clean) {
            int polls = 0;
            while (polls < kHitPolls && link.PeekByte() != kBreakSignal) {
                clock.advance(kPollMs);
                ++polls;
            }
            ASSERT_LT(polls, kHitPolls) << description << ": no hit after Resume";
            clean = Command(Op::Acknowledge, 0, 3, [&] { return link.AcknowledgeBreak(); });
            if (clean) {
                EXPECT_EQ(link.breakPc, target) << description;
                EXPECT_FALSE(console.GameRunning()) << description;
                ExpectRegistersTrue();
            }
        }
        if (!clean) Disarm();
    }

    // Out of the fault plan: waits out a stop, then a status that must get
    // through and the breakpoint cleared, which also drops a pending hit.
    void Disarm() {
        clock.advance(2 * kLongMs);
        port.beginCommand(kAccessLimit);
        ASSERT_NE(link.QueryStatus(false), -1) << "the link did not recover after " << description;
        link.ClearBreakpoint();
        lastSucceeded = true;
    }

    void CheckWindow() { EXPECT_EQ(shadow->FirstStray(Window()), -1) << "after " << description; }

    std::uint64_t seed = static_cast<std::uint64_t>(EnvOr("TAVIK_SOAK_SEED", 0x7A51C0DE));
    std::mt19937_64 rng{seed};
    ManualClock clock{0, kStepMs};
    TimeView consoleTime{clock};
    sim::SimulatedConsole console{consoleTime};
    FaultPort port{console, clock};
    CLink link{port, clock};
    std::unique_ptr<Shadow> shadow;

    int index = 0;
    int runs = 0;
    bool lastSucceeded = true;
    std::string description = "the start";
    std::array<int, 9> succeeded{};
    std::array<int, 9> failed{};
    std::array<int, 4> struckKinds{};
};

TEST_F(LinkFaultSoak, EveryCommandSucceedsWithTrueDataOrFailsAndMemoryHoldsTheWrites) {
    const int ops = EnvOr("TAVIK_SOAK_OPS", 3000);
    for (index = 0; index < ops && !HasFatalFailure(); ++index) {
        const std::uint32_t pick = Uniform(0, 99);
        if (pick < 30)
            Read();
        else if (pick < 60)
            Write();
        else if (pick < 68)
            Status();
        else if (pick < 73)
            Registers();
        else if (pick < 80)
            SetRegister();
        else if (pick < 85)
            Halt();
        else if (pick < 88)
            Resume();
        else
            BreakRun();
        if (index % 256 == 0) CheckWindow();
        if (HasFailure()) break;  // the first broken promise tells the story
    }
    CheckWindow();

    // The plan did its work: every kind of fault struck, and each command both
    // succeeded and failed, so the promises above were put to the test.
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_GT(struckKinds[kind], 0) << Name(static_cast<FaultKind>(kind));
    for (int op = 0; op < 9; ++op) {
        EXPECT_GT(succeeded[op], 0) << Name(static_cast<Op>(op));
        EXPECT_GT(failed[op], 0) << Name(static_cast<Op>(op));
    }
}

}  // namespace
}  // namespace tavik
