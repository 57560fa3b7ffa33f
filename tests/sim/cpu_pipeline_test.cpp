// Delay slots, loads and stores, and exceptions: short programs at
// kCodeAddress with a0 pointing at kDataAddress, checked by registers and memory.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "cpu_test_support.h"

namespace tavik::sim::test {
namespace {

using Values = std::vector<std::pair<std::uint32_t, std::uint32_t>>;  // register or address, value

// One table-driven program run. Each case runs on a fresh bench and is checked only against the
// registers and words it lists.
struct ProgramCase {
    const char* name;
    std::vector<std::uint32_t> code;
    Values memoryBefore;  // words at addresses
    // These are applied after a0 is pointed at kData, so a case may move a0.
    Values registersBefore;
    // Run must report exactly this many instructions, so a stop or fault before the end fails the
    // case.
    std::uint64_t steps;
    Values registersAfter;
    Values memoryAfter;
    std::uint32_t pcAfter;
};

// These short aliases keep the case tables within their lines.
constexpr std::uint32_t kCode = kCodeAddress;
constexpr std::uint32_t kData = kDataAddress;
// Branch offset field from the branch at `from` to `to`.
constexpr std::uint32_t Offset(std::uint32_t from, std::uint32_t to) {
    // Offsets count words from the delay slot, not from the branch. Forward: Offset(kCode, kCode +
    // 12) = (12 - 4) >> 2 = 2. Backward: Offset(kCode + 8, kCode + 4) wraps to 0xFFFFFFF8, shifted
    // gives 0x3FFFFFFE, masked gives 0xFFFE = -2. The distance must be a multiple of 4.
    return ((to - from - 4) >> 2) & 0xFFFF;
}

// Worked cases. For the stores, t0 = 0x11223344: sb at +0 writes 0x44 and sh at +2 writes 0x3344
// into the upper half, so the word is 0x33440044. The loop takes 1 step for the first addiu, then
// 4 passes of addiu, bne and sb; sb stores at a0 - 1 because a0 was already incremented, which
// fills kData to kData + 3. In the blez case t0 is negative, so blez jumps to kCode + 4 + 16 and
// bgtz never runs in 2 steps.
const ProgramCase kProgramCases[] = {
    {"a load lands after its delay slot",
     {I(kLw, kA0, kT0, 0), R(kAddu, kT0, kZero, kT1), R(kAddu, kT0, kZero, kT2)},
     {{kData, 0x11111111}},
     {{kT0, 5}},
     3,
     {{kT0, 0x11111111}, {kT1, 5}, {kT2, 0x11111111}},
     {},
     kCode + 12},
    {"a write in the load delay slot beats the load",
     {I(kLw, kA0, kT0, 0), I(kAddiu, kZero, kT0, 7), kNop},
     {{kData, 0x11111111}},
     {},
     3,
     {{kT0, 7}},
     {},
     kCode + 12},
    {"a load lands even when its delay slot traps",
     {I(kLw, kA0, kT1, 0), R(kSyscall, 0, 0, 0)},
     {{kData, 0x11111111}},
     {},
     2,
     {{kT1, 0x11111111}},
     {},
     kRamExceptionVector},
    {"mfc0 has a delay slot too",
     {0x40000000 | kT0 << 16 | cop0::kPrid << 11, R(kAddu, kT0, kZero, kT1), kNop},
     {},
     {{kT0, 5}},
     3,
     {{kT0, 2}, {kT1, 5}},
     {},
     kCode + 12},
    {"lb sign-extends, lbu does not",
     {I(kLb, kA0, kT0, 1), I(kLbu, kA0, kT1, 1), I(kLh, kA0, kT2, 2), I(kLhu, kA0, kT3, 2), kNop},
     {{kData, 0x80FF8000}},
     {},
     5,
     {{kT0, 0xFFFFFF80}, {kT1, 0x80}, {kT2, 0xFFFF80FF}, {kT3, 0x80FF}},
     {},
     kCode + 20},
    {"sb, sh and sw store little-endian",
     {I(kSb, kA0, kT0, 0), I(kSh, kA0, kT0, 2), I(kSw, kA0, kT0, 4)},
     {},
     {{kT0, 0x11223344}},
     3,
     {},
     {{kData, 0x33440044}, {kData + 4, 0x11223344}},
     kCode + 12},
    {"a taken branch runs its delay slot and skips on",
     {I(kBeq, kZero, kZero, Offset(kCode, kCode + 12)), I(kAddiu, kZero, kT0, 1),
      I(kAddiu, kZero, kT1, 1), I(kAddiu, kZero, kT2, 1)},
     {},
     {},
     3,
     {{kT0, 1}, {kT1, 0}, {kT2, 1}},
     {},
     kCode + 16},
    {"a branch not taken runs its delay slot and goes on",
     {I(kBne, kZero, kZero, Offset(kCode, kCode + 12)), I(kAddiu, kZero, kT0, 1),
      I(kAddiu, kZero, kT1, 1)},
     {},
     {},
     3,
     {{kT0, 1}, {kT1, 1}},
     {},
     kCode + 12},
    {"jal links past its delay slot",
     {J(kJal, kCode + 0x40), I(kAddiu, kZero, kT0, 1)},
     {},
     {},
     2,
     {{kRa, kCode + 8}, {kT0, 1}},
     {},
     kCode + 0x40},
    {"jalr reads its target before writing the link",
     {R(kJalr, kT0, 0, kT0), kNop},
     {},
     {{kT0, kCode + 0x80}},
     2,
     {{kT0, kCode + 8}},
     {},
     kCode + 0x80},
    {"bltzal links even when it does not branch",
     {I(kRegImm, kT0, kBltzal, 4), kNop},
     {},
     {{kT0, 1}},
     2,
     {{kRa, kCode + 8}},
     {},
     kCode + 8},
    {"bgez branches at zero",
     {I(kRegImm, kT0, kBgez, 4), kNop},
     {},
     {{kT0, 0}},
     2,
     {},
     {},
     kCode + 20},
    {"blez and bgtz look at the sign",
     {I(kBlez, kT0, 0, 4), kNop, I(kBgtz, kT0, 0, 4), kNop},
     {},
     {{kT0, 0x80000000}},
     2,
     {},
     {},
     kCode + 20},
    {"a store in the delay slot of a backward branch fills a loop",
     {I(kAddiu, kA0, kT1, 4), I(kAddiu, kA0, kA0, 1),
      I(kBne, kA0, kT1, Offset(kCode + 8, kCode + 4)), I(kSb, kA0, kT0, 0xFFFF)},
     {},
     {{kT0, 0x2A}},
     1 + 4 * 3,
     {{kA0, kData + 4}},
     {{kData, 0x2A2A2A2A}, {kData + 4, 0}},
     kCode + 16},
    {"lwl then lwr read an unaligned word, the second forwarded from the first",
     {I(kLwr, kA0, kT0, 1), I(kLwl, kA0, kT0, 4), kNop},
     {{kData, 0x33221100}, {kData + 4, 0x77665544}},
     {},
     3,
     {{kT0, 0x44332211}},
     {},
     kCode + 12},
    {"lwl alone merges into the register",
     {I(kLwl, kA0, kT0, 1), kNop},
     {{kData, 0x33221100}},
     {{kT0, 0x11223344}},
     2,
     {{kT0, 0x11003344}},
     {},
     kCode + 8},
    {"swr then swl write an unaligned word",
     {I(kSwr, kA0, kT0, 1), I(kSwl, kA0, kT0, 4)},
     {{kData, 0x33221100}, {kData + 4, 0x77665544}},
     {{kT0, 0xAABBCCDD}},
     2,
     {},
     {{kData, 0xBBCCDD00}, {kData + 4, 0x776655AA}},
     kCode + 8},
};

// SCOPED_TRACE names the failing case, since every case shares the same expectation lines.
TEST(CpuPipelineTest, ProgramsLeaveTheirRegistersAndMemory) {
    for (const ProgramCase& c : kProgramCases) {
        SCOPED_TRACE(c.name);
        CpuBench bench;
        bench.Code(c.code);
        for (auto [address, value] : c.memoryBefore) bench.memory.Write32(address, value);
        // a0 is set before the case's own registers so that a case can still override it.
        bench.cpu.SetGpr(kA0, kData);
        for (auto [reg, value] : c.registersBefore) bench.cpu.SetGpr(static_cast<int>(reg), value);
        EXPECT_EQ(bench.cpu.Run(c.steps), c.steps);
        for (auto [reg, value] : c.registersAfter) {
            // A second trace names the register, because all the register checks come from one
            // line.
            SCOPED_TRACE("register " + std::to_string(reg));
            EXPECT_EQ(bench.cpu.Gpr(static_cast<int>(reg)), value);
        }
        for (auto [address, value] : c.memoryAfter) EXPECT_EQ(bench.Word(address), value);
        EXPECT_EQ(bench.cpu.Pc(), c.pcAfter);
    }
}

// lwr at offset and lwl at offset + 3 together read the four bytes from kData + offset.
// Little-endian, that is the two words as one 64-bit value shifted right by 8 * offset. With
// offset 1 that gives 0x44332211.
TEST(CpuPipelineTest, LwrLwlPairsReadEveryAlignment) {
    for (std::uint32_t offset = 0; offset < 4; ++offset) {
        SCOPED_TRACE("offset " + std::to_string(offset));
        CpuBench bench;
        bench.Code({I(kLwr, kA0, kT0, offset), I(kLwl, kA0, kT0, offset + 3), kNop});
        bench.memory.Write32(kData, 0x33221100);
        bench.memory.Write32(kData + 4, 0x77665544);
        bench.cpu.SetGpr(kA0, kData);
        // The third step, the nop, is the second load's delay slot; it lets t0 settle before it is
        // read.
        bench.cpu.Run(3);
        const std::uint64_t both = 0x7766554433221100ull;
        EXPECT_EQ(bench.cpu.Gpr(kT0), static_cast<std::uint32_t>(both >> (8 * offset)));
    }
}

// The pair must put 0xAABBCCDD at kData + offset and leave the other four bytes of the two words
// at zero. With offset 2 the words are 0xCCDD0000 and 0x0000AABB.
TEST(CpuPipelineTest, SwrSwlPairsWriteEveryAlignment) {
    for (std::uint32_t offset = 0; offset < 4; ++offset) {
        SCOPED_TRACE("offset " + std::to_string(offset));
        CpuBench bench;
        bench.Code({I(kSwr, kA0, kT0, offset), I(kSwl, kA0, kT0, offset + 3)});
        bench.cpu.SetGpr(kA0, kData);
        bench.cpu.SetGpr(kT0, 0xAABBCCDD);
        bench.cpu.Run(2);
        const std::uint64_t both = std::uint64_t{bench.Word(kData + 4)} << 32 | bench.Word(kData);
        EXPECT_EQ(both, std::uint64_t{0xAABBCCDD} << (8 * offset));
    }
}

// One fault and the Cop0 state it must leave. The fault always goes to the RAM vector with t0
// unchanged.
struct ExceptionCase {
    const char* name;
    std::vector<std::uint32_t> code;
    Values registersBefore;
    std::uint64_t steps;
    ExceptionCode exception;
    // The EPC expected: the faulting instruction, or the branch when the fault is in a delay slot.
    std::uint32_t epc;
    bool inDelaySlot;
    std::uint32_t badAddress;  // checked for address errors only
};

// The jump cases take 3 steps: jr, its nop, then the fetch at the target, which faults there, so
// EPC is the target and not the jr. Bus errors list badAddress 0 because only address errors check
// it. In the last case the taken beq puts syscall in its slot, so EPC is the beq at kCode and the
// branch-delay bit is set.
const ExceptionCase kExceptionCases[] = {
    {"unaligned lw",
     {I(kLw, kA0, kT0, 1)},
     {},
     1,
     ExceptionCode::AddressLoad,
     kCode,
     false,
     kData + 1},
    {"unaligned lh",
     {I(kLh, kA0, kT0, 3)},
     {},
     1,
     ExceptionCode::AddressLoad,
     kCode,
     false,
     kData + 3},
    {"unaligned sw",
     {I(kSw, kA0, kT0, 2)},
     {},
     1,
     ExceptionCode::AddressStore,
     kCode,
     false,
     kData + 2},
    {"unaligned sh",
     {I(kSh, kA0, kT0, 1)},
     {},
     1,
     ExceptionCode::AddressStore,
     kCode,
     false,
     kData + 1},
    {"jump to an unaligned address",
     {R(kJr, kT1, 0, 0), kNop},
     {{kT1, kCode + 0x42}},
     3,
     ExceptionCode::AddressLoad,
     kCode + 0x42,
     false,
     kCode + 0x42},
    {"load from nothing",
     {I(kLw, kT1, kT0, 0)},
     {{kT1, 0x10000000}},
     1,
     ExceptionCode::BusData,
     kCode,
     false,
     0},
    {"store to nothing",
     {I(kSw, kT1, kT0, 0)},
     {{kT1, 0xC0000000}},
     1,
     ExceptionCode::BusData,
     kCode,
     false,
     0},
    {"store to an unanswered I/O port",
     {I(kSw, kT1, kT0, 0)},
     {{kT1, 0x1F801000}},
     1,
     ExceptionCode::BusData,
     kCode,
     false,
     0},
    {"fetch from nothing",
     {R(kJr, kT1, 0, 0), kNop},
     {{kT1, 0x00400000}},
     3,
     ExceptionCode::BusFetch,
     0x00400000,
     false,
     0},
    {"fetch from the scratch pad",
     {R(kJr, kT1, 0, 0), kNop},
     {{kT1, 0x1F800000}},
     3,
     ExceptionCode::BusFetch,
     0x1F800000,
     false,
     0},
    {"syscall", {R(kSyscall, 0, 0, 0)}, {}, 1, ExceptionCode::Syscall, kCode, false, 0},
    {"break", {R(kBreak, 0, 0, 0)}, {}, 1, ExceptionCode::Break, kCode, false, 0},
    {"reserved opcode", {0xFC000000}, {}, 1, ExceptionCode::Reserved, kCode, false, 0},
    {"reserved SPECIAL function",
     {R(0x3F, 0, 0, 0)},
     {},
     1,
     ExceptionCode::Reserved,
     kCode,
     false,
     0},
    {"no geometry coprocessor", {0x48000000}, {}, 1, ExceptionCode::CopUnusable, kCode, false, 0},
    {"no floating point", {0xC4000000}, {}, 1, ExceptionCode::CopUnusable, kCode, false, 0},
    {"a trap in a delay slot points at the branch",
     {I(kBeq, kZero, kZero, 4), R(kSyscall, 0, 0, 0)},
     {},
     2,
     ExceptionCode::Syscall,
     kCode,
     true,
     0},
};

TEST(CpuPipelineTest, FaultsRaiseTheirExceptionAndLeaveTheRegisters) {
    for (const ExceptionCase& c : kExceptionCases) {
        SCOPED_TRACE(c.name);
        CpuBench bench;
        bench.Code(c.code);
        bench.cpu.SetGpr(kA0, kData);
        // t0 gets a marker value: any faulting load that wrote its target would change it, and the
        // store cases store it.
        bench.cpu.SetGpr(kT0, 0x5A5A5A5A);
        for (auto [reg, value] : c.registersBefore) bench.cpu.SetGpr(static_cast<int>(reg), value);
        bench.cpu.Run(c.steps);
        EXPECT_EQ(bench.ExceptionCode(), static_cast<std::uint32_t>(c.exception));
        EXPECT_EQ(bench.cpu.Cop0(cop0::kEpc), c.epc);
        EXPECT_EQ((bench.cpu.Cop0(cop0::kCause) & cop0::kCauseBranchDelay) != 0, c.inDelaySlot);
        // BadVaddr is compared only for address errors; for the other cases badAddress is just a
        // placeholder.
        if (c.exception == ExceptionCode::AddressLoad ||
            c.exception == ExceptionCode::AddressStore) {
            EXPECT_EQ(bench.cpu.Cop0(cop0::kBadVaddr), c.badAddress);
        }
        EXPECT_EQ(bench.cpu.Pc(), kRamExceptionVector);
        // After the trap the CPU is at the vector's first instruction, not in a delay slot, even
        // when the fault came from one.
        EXPECT_FALSE(bench.cpu.InDelaySlot());
        EXPECT_EQ(bench.cpu.Gpr(kT0), 0x5A5A5A5Au);  // the faulting instruction wrote nothing
    }
}

// CpuBench clears SR, so the default is the RAM vector; setting BEV moves the same syscall to the
// ROM vector.
TEST(CpuPipelineTest, ExceptionsUseTheRomVectorUntilBevIsCleared) {
    CpuBench bench;
    bench.cpu.SetCop0(cop0::kSr, cop0::kSrBev);
    bench.Code({R(kSyscall, 0, 0, 0)});
    bench.cpu.Run(1);
    EXPECT_EQ(bench.cpu.Pc(), kRomExceptionVector);
}

// The low six SR bits form three pairs of kernel/user and interrupt-enable bits. An exception
// shifts them left by two and clears the current pair (0x03 to 0x0C), and rfe shifts them back
// (0x0C to 0x03). rfe is placed at the RAM vector so the second Run executes it.
TEST(CpuPipelineTest, ExceptionPushesTheModeBitsAndRfePopsThem) {
    CpuBench bench;
    bench.cpu.SetCop0(cop0::kSr, 0x3);  // user mode, interrupts on
    bench.Code({R(kSyscall, 0, 0, 0)});
    bench.Code({0x42000010 /* rfe */}, kRamExceptionVector);
    bench.cpu.Run(1);
    EXPECT_EQ(bench.cpu.Cop0(cop0::kSr) & 0x3F, 0x0Cu);
    bench.cpu.Run(1);
    EXPECT_EQ(bench.cpu.Cop0(cop0::kSr) & 0x3F, 0x03u);
}

// Code is copied straight into the BIOS buffer because CPU stores cannot reach it. The sw to
// kResetVector must be dropped without a fault: Run still counts 2 steps and the first word reads
// back unchanged.
TEST(CpuPipelineTest, RunsFromTheBiosAndIgnoresStoresToIt) {
    CpuBench bench;
    const std::uint32_t words[] = {I(kAddiu, kZero, kT0, 9), I(kSw, kT1, kT0, 0)};
    std::memcpy(bench.memory.Bios(), words, sizeof words);
    bench.cpu.SetPc(kResetVector);
    bench.cpu.SetGpr(kT1, kResetVector);
    EXPECT_EQ(bench.cpu.Run(2), 2u);
    EXPECT_EQ(bench.cpu.Gpr(kT0), 9u);
    EXPECT_EQ(bench.Word(kResetVector), words[0]);
    EXPECT_EQ(bench.cpu.Pc(), kResetVector + 8);
}

}  // namespace
}  // namespace tavik::sim::test
