// The whole command set of the link, end to end against the simulated console.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "link/link.h"
#include "sim/simulated_console.h"

namespace tavik {
namespace {

// Each test gets a fresh manual clock, a simulated console driven by that clock and a link talking
// to the console; the members are declared in that order because the console and the link are
// built from the members above them.
class LinkOnSimulatedConsole : public ::testing::Test {
  protected:
    ManualClock clock;
    sim::SimulatedConsole console{clock};
    CLink link{console, clock};

    // The buffer starts filled with 0xEE, so a read that reports success but leaves bytes
    // untouched shows up as a mismatch rather than passing as zeros; a failed read is only an
    // expectation, so the test goes on to the comparison.
    std::vector<std::uint8_t> Read(PsxAddress address, std::uint32_t count) {
        std::vector<std::uint8_t> data(count, 0xEE);
        EXPECT_TRUE(link.ReadMemory(address, count, data.data()));
        return data;
    }
};

TEST_F(LinkOnSimulatedConsole, WriteThenReadBackInEveryWritableRegion) {
    struct Case {
        const char* name;
        PsxAddress address;
        std::uint32_t count;
    };
    // The four regions: the start of the user segment, a 64 KiB block in k0, the last 16 bytes of
    // RAM seen through k1 (0xA01FFFF0 + 16 = 0xA0200000, the end of 2 MiB), and the whole 1 KiB
    // scratch pad.
    const Case cases[] = {
        {"ku, first bytes", 0x00000000, 16},
        {"k0, a 64 KiB block", 0x80100000, 0x10000},
        {"k1, last bytes", 0xA01FFFF0, 16},
        {"scratch pad, all of it", 0x1F800000, 0x400},
    };
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> data(c.count);
        for (auto& b : data) b = static_cast<std::uint8_t>(random());
        ASSERT_TRUE(link.WriteMemory(c.address, c.count, data.data()));
        EXPECT_EQ(Read(c.address, c.count), data);
    }
}

TEST_F(LinkOnSimulatedConsole, TheThreeSegmentsShowTheSameRam) {
    const std::uint8_t bytes[] = {0xCA, 0xFE, 0xBA, 0xBE};
    ASSERT_TRUE(link.WriteMemory(0x00012340, 4, bytes));
    EXPECT_EQ(Read(0x80012340, 4), std::vector<std::uint8_t>(bytes, bytes + 4));
    EXPECT_EQ(Read(0xA0012340, 4), std::vector<std::uint8_t>(bytes, bytes + 4));
    // ReadWord assembles the bytes little-endian: CA FE BA BE read back as 0xBEBAFECA.
    EXPECT_EQ(link.ReadWord(0x80012340), 0xBEBAFECAu);
}

TEST_F(LinkOnSimulatedConsole, ReadOnlyRegionsAreReadButNeverWritten) {
    const std::uint8_t junk[] = {'J', 'U', 'N', 'K'};
    for (PsxAddress address : {0x1F000041u, 0xBFC00000u}) {
        SCOPED_TRACE(address);
        const auto before = Read(address, 4);
        // Resume runs first, so the GameRunning check below proves that the refused write sent no
        // command, since a sent command would have frozen the game again.
        link.Resume();
        EXPECT_FALSE(link.WriteMemory(address, 4, junk));
        EXPECT_TRUE(console.GameRunning()) << "a refused write sends nothing";
        EXPECT_EQ(Read(address, 4), before);
    }
    const auto signature = Read(0x1F000041, 6);
    EXPECT_EQ(std::string(signature.begin(), signature.end()), "Caetla");
}

// Every register gets 0x80000000 + 0x111 × index (index 3 gives 0x80000333), so two swapped
// registers would differ; regs is cleared before GetRegisters so the values must come back from
// the console.
TEST_F(LinkOnSimulatedConsole, RegistersRoundTripInBlockOrder) {
    link.isCaetla = 1;
    for (int index = 0; index < kTransferredRegisters; ++index)
        ASSERT_TRUE(
            link.SetRegister(index, 0x80000000u + 0x111u * static_cast<std::uint32_t>(index)));
    link.regs.fill(0);
    ASSERT_TRUE(link.GetRegisters());
    for (int index = 0; index < kTransferredRegisters; ++index) {
        SCOPED_TRACE(kBlockRegisterNames[index]);
        EXPECT_EQ(link.regs[index], 0x80000000u + 0x111u * static_cast<std::uint32_t>(index));
    }
}

TEST_F(LinkOnSimulatedConsole, StatusHaltAndResume) {
    // With a game present the status is at least 2; QueryStatus(false) leaves the game frozen, and
    // once the game is gone the status drops to 1.
    EXPECT_GE(link.QueryStatus(false), 2);
    EXPECT_FALSE(console.GameRunning()) << "the status command freezes the game";
    EXPECT_TRUE(link.Resume());
    EXPECT_TRUE(console.GameRunning());
    EXPECT_TRUE(link.Halt());
    EXPECT_FALSE(console.GameRunning());
    EXPECT_GE(link.QueryStatus(true), 2);
    EXPECT_TRUE(console.GameRunning()) << "QueryStatus(true) ends with Resume";

    console.SetGamePresent(false);
    EXPECT_EQ(link.QueryStatus(true), 1);
}

TEST_F(LinkOnSimulatedConsole, DetectCaetlaFollowsTheCartridgeRom) {
    link.DetectCaetla();
    EXPECT_EQ(link.isCaetla, 1);

    // Both the console's Caetla flag and the link's cached isCaetla are cleared, so the 0 below
    // can only come from DetectCaetla itself.
    console.SetCaetla(false);
    link.isCaetla = 0;
    link.DetectCaetla();
    EXPECT_EQ(link.isCaetla, 0);
}

TEST_F(LinkOnSimulatedConsole, OnlyTheChosenPortBaseAnswers) {
    console.SetPortBase(0x330);
    link.portBase = 0x310;
    // With a step per read, every poll moves the clock, so the waits at the wrong base run out and
    // QueryStatus returns -1 instead of hanging.
    clock.setStepPerRead(100);  // let the handshake's time limits run out quickly
    EXPECT_EQ(link.QueryStatus(false), -1);
    link.portBase = 0x330;
    EXPECT_GE(link.QueryStatus(false), 2);
}

TEST_F(LinkOnSimulatedConsole, AnyBytesFromThePcLeaveTheNextCommandAnswered) {
    // Random bytes, half-finished commands among them (a write announcing far
    // more bytes than ever come, a read that stops in its header), passive
    // reads and time passing. Whatever came before, the link's next command
    // gets through, if need be on a later handshake attempt.
    std::mt19937 random(20261212);
    // Each round feeds up to 119 random actions to port 0x310 and 0x312. Case 3 sends 0x69, 0x6E
    // and a command code from 0 to 15, so half-started commands come often.
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // The clock stands still during the noise, so no timeout fires partway through it.
        clock.setStepPerRead(0);
        const int actions = static_cast<int>(random() % 120);
        for (int i = 0; i < actions; ++i) {
            switch (random() % 8) {
                case 0:
                    console.in(0x310);
                    break;
                case 1:
                    console.in(0x312);
                    break;
                case 2:
                    clock.advance(random() % 4);
                    break;
                case 3:  // an opening with any command code, so commands start often
                    console.out(0x310, 0x69);
                    console.out(0x310, 0x6E);
                    console.out(0x310, static_cast<std::uint8_t>(random() % 16));
                    break;
                default:
                    console.out(0x310, static_cast<std::uint8_t>(random()));
                    break;
            }
        }
        // From here on each read advances the clock, so a handshake left waiting by the noise runs
        // out and the link can try again.
        clock.setStepPerRead(1);  // unanswered handshakes time out by themselves
        ASSERT_GE(link.QueryStatus(false), 2);
        char signature[6] = {};
        ASSERT_TRUE(link.ReadMemory(0x1F000041, 6, reinterpret_cast<std::uint8_t*>(signature)));
        EXPECT_EQ(std::string(signature, 6), "Caetla");
        EXPECT_TRUE(link.Resume());
    }
}

}  // namespace
}  // namespace tavik
