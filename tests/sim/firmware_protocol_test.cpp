// The cartridge's side of the link, byte by byte, as the PC meets it on the ports.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "sim/firmware_test_pc.h"
#include "sim/simulated_console.h"

namespace tavik::sim {
namespace {

using test::RawPc;

class FirmwareProtocol : public ::testing::Test {
  protected:
    ManualClock clock;
    SimulatedConsole console{clock};
    RawPc pc{console};

    std::uint8_t* At(std::uint32_t address) { return console.Memory().Span(address, 1); }

    // A whole ReadMemory exchange; checks every marker on the way.
    std::vector<std::uint8_t> Read(std::uint32_t address, std::uint32_t count) {
        EXPECT_TRUE(pc.Command(0x01));
        const std::vector<std::uint8_t> sync = pc.Receive(4);
        EXPECT_EQ(sync, (std::vector<std::uint8_t>{0x12, 0x34, 0x56, 0x78}));
        pc.SendWord(address);
        pc.SendWord(count);
        std::vector<std::uint8_t> data = pc.Receive(count);
        std::uint8_t sum = 0;
        for (std::uint8_t b : data) sum = static_cast<std::uint8_t>(sum + b);
        EXPECT_EQ(pc.Exchange(0x00), sum) << "checksum";
        pc.SendWord(0);
        pc.SendWord(0);
        EXPECT_EQ(pc.Exchange(0x00), 'O');
        EXPECT_EQ(pc.Exchange(0x00), 'K');
        return data;
    }

    void Write(std::uint32_t address, const std::vector<std::uint8_t>& data) {
        EXPECT_TRUE(pc.Command(0x09));
        pc.SendWord(address);
        pc.SendWord(static_cast<std::uint32_t>(data.size()));
        pc.Exchange(0x00);
        for (std::uint8_t b : data) pc.Exchange(b);
    }
};

TEST_F(FirmwareProtocol, HandshakeShowsDThenOAndTheStatusPortIsNeverBusy) {
    console.out(0x310, 0x69);
    EXPECT_EQ(console.in(0x312) & 0x01, 0);
    EXPECT_EQ(console.in(0x310), 0x64);
    EXPECT_EQ(console.in(0x310), 0x64) << "passive reads do not consume the reply";
    console.out(0x310, 0x6E);
    EXPECT_EQ(console.in(0x312) & 0x01, 0);
    EXPECT_EQ(console.in(0x310), 0x6F);
}

TEST_F(FirmwareProtocol, OtherPortBasesFloatAndIgnoreWrites) {
    for (std::uint16_t base : {0x300, 0x320, 0x330}) {
        SCOPED_TRACE(base);
        console.out(base, 0x69);
        EXPECT_EQ(console.in(base), 0xFF);
        EXPECT_EQ(console.in(static_cast<std::uint16_t>(base + 2)), 0xFF) << "busy";
    }
    EXPECT_TRUE(console.GameRunning()) << "a foreign 'i' must not freeze the game";

    console.SetPortBase(0x320);
    RawPc moved(console, 0x320);
    EXPECT_EQ(moved.QueryStatus(), 2u);
    EXPECT_EQ(console.in(0x310), 0xFF);
}

TEST_F(FirmwareProtocol, ReadMemoryServesEveryRegion) {
    std::memcpy(At(0x80001230), "\x11\x22\x33\x44\xF0\xF0\xF0\xF0", 8);
    std::memcpy(At(0x1F800010), "scratch", 7);
    const std::string bios(reinterpret_cast<const char*>(console.Memory().Bios()), 16);
    struct Case {
        const char* name;
        std::uint32_t address;
        std::string expected;
    };
    const Case cases[] = {
        {"k0", 0x80001230, "\x11\x22\x33\x44\xF0\xF0\xF0\xF0"},
        {"ku mirror", 0x00001230, "\x11\x22\x33\x44"},
        {"k1 mirror", 0xA0001230, "\x11\x22\x33\x44"},
        {"scratch pad", 0x1F800010, "scratch"},
        {"cartridge ROM", 0x1F000041, "Caetla"},
        {"BIOS", 0xBFC00000, bios},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto data = Read(c.address, static_cast<std::uint32_t>(c.expected.size()));
        EXPECT_EQ(std::string(data.begin(), data.end()), c.expected);
    }
}

TEST_F(FirmwareProtocol, ReadPastTheEndOfMemoryGivesZerosAndCompletes) {
    At(0x801FFFFF)[0] = 0xAB;
    const auto data = Read(0x801FFFFE, 4);
    EXPECT_EQ(data, (std::vector<std::uint8_t>{0x00, 0xAB, 0x00, 0x00}));
    EXPECT_EQ(pc.QueryStatus(), 2u);
}

TEST_F(FirmwareProtocol, WriteMemoryLandsInRamAndScratchPadButNotInRom) {
    const std::uint8_t biosByte = *At(0xBFC00000);
    Write(0x80012000, {1, 2, 3});
    Write(0x1F8003FE, {9, 8});
    Write(0x1F000041, {'X'});
    Write(0xBFC00000, {static_cast<std::uint8_t>(~biosByte)});
    EXPECT_EQ(std::memcmp(At(0x80012000), "\x01\x02\x03", 3), 0);
    EXPECT_EQ(std::memcmp(At(0x1F8003FE), "\x09\x08", 2), 0);
    EXPECT_EQ(*At(0x1F000041), 'C');
    EXPECT_EQ(*At(0xBFC00000), biosByte);
    EXPECT_EQ(Read(0xA0012000, 3), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(FirmwareProtocol, WriteRunningOffTheEndOfRamIsConsumedWhole) {
    // Only the start is checked by the PC: the bytes past the end go nowhere,
    // and the command still ends exactly after the count.
    Write(0x801FFFFE, {0xA1, 0xA2, 0xA3, 0xA4, 0x69, 0x6E});
    EXPECT_EQ(*At(0x801FFFFE), 0xA1);
    EXPECT_EQ(*At(0x801FFFFF), 0xA2);
    EXPECT_EQ(pc.QueryStatus(), 2u);
}

TEST_F(FirmwareProtocol, WriteOfZeroBytesEndsAfterThePadByte) {
    Write(0x80012000, {});
    EXPECT_EQ(pc.QueryStatus(), 2u);
}

TEST_F(FirmwareProtocol, StatusTellsWhetherAGameIsIn) {
    EXPECT_EQ(pc.QueryStatus(), 2u);
    console.SetGamePresent(false);
    EXPECT_EQ(pc.QueryStatus(), 1u);
    console.SetGamePresent(true);
    EXPECT_EQ(pc.QueryStatus(), 2u);
}

TEST_F(FirmwareProtocol, RegistersTravelInBlockOrder) {
    // Block index 1 is v0 (MIPS 2), 28 is ra (MIPS 31), 29 is sp (MIPS 29).
    for (const auto& [index, value] :
         {std::pair{1, 0x11111111u}, {28, 0x80012345u}, {29, 0x801FFF00u}}) {
        pc.Command(0x0E);
        pc.Exchange(static_cast<std::uint8_t>(index));
        pc.SendWord(value);
    }
    pc.Command(0x0E);  // zero and at are not the PC's to set
    pc.Exchange(30);
    pc.SendWord(0xDEADBEEF);

    pc.Command(0x0B);
    std::uint32_t block[30];
    for (auto& word : block) word = pc.ReceiveWord();
    EXPECT_EQ(block[1], 0x11111111u);
    EXPECT_EQ(block[28], 0x80012345u);
    EXPECT_EQ(block[29], 0x801FFF00u);
    EXPECT_EQ(pc.QueryStatus(), 2u) << "exactly 120 bytes were sent";
}

TEST_F(FirmwareProtocol, HandshakeFreezesTheGameUntilResume) {
    EXPECT_TRUE(console.GameRunning());
    pc.Command(0x02);  // Halt
    EXPECT_FALSE(console.GameRunning());
    pc.QueryStatus();
    EXPECT_FALSE(console.GameRunning());
    pc.Command(0x0D);
    EXPECT_TRUE(console.GameRunning());
    EXPECT_NE(console.in(0x310), 0x64) << "after Resume the port must not look like a break";
}

TEST_F(FirmwareProtocol, ABreakShowsDUntilTheWordZero) {
    const std::uint32_t vector = 0x000000B0;  // the game calls it every frame
    pc.Command(0x0C);
    pc.SendWord(vector);
    pc.SendWord(0xE1800000);  // execute
    pc.SendWord(0xFFFFFFFF);
    pc.SendWord(0xFFFFFFFF);
    pc.Command(0x0D);
    clock.advance(50);
    ASSERT_EQ(pc.Peek(), 0x64);
    EXPECT_FALSE(console.GameRunning());
    std::uint32_t stored = 0;
    std::memcpy(&stored, At(0x800005FC), 4);
    EXPECT_EQ(stored, vector);

    pc.Exchange(0x00);
    pc.Exchange(0x00);
    pc.Exchange(0x01);  // not part of the word 0: the count starts again
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pc.Exchange(0x00), 0x64) << i;
    EXPECT_NE(pc.Exchange(0x00), 0x64) << "the fourth zero byte acknowledges";
    EXPECT_NE(pc.Peek(), 0x64);
    EXPECT_FALSE(console.GameRunning()) << "the game stays at the hit until Resume";

    pc.Command(0x0D);
    clock.advance(50);
    EXPECT_NE(pc.Peek(), 0x64) << "the breakpoint was disarmed by the hit";
}

// The wait dialog polls the data port for 'd': whatever command came before
// the Resume, the port of a running game with nothing armed never shows it.
TEST_F(FirmwareProtocol, AfterResumeThePortNeverRestsAtD) {
    struct Case {
        const char* name;
        void (*before)(RawPc&, ManualClock&);
    };
    const Case cases[] = {
        {"halt", [](RawPc& p, ManualClock&) { p.Command(0x02); }},
        {"status", [](RawPc& p, ManualClock&) { p.QueryStatus(); }},
        {"registers",
         [](RawPc& p, ManualClock&) {
             p.Command(0x0B);
             p.Receive(120);
         }},
        {"set register",
         [](RawPc& p, ManualClock&) {
             p.Command(0x0E);
             p.Exchange(3);
             p.SendWord(0x64646464);  // a value of 'd's
         }},
        {"write of 'd's",
         [](RawPc& p, ManualClock&) {
             p.Command(0x09);
             p.SendWord(0x80190000);
             p.SendWord(2);
             p.Exchange(0x00);
             p.Exchange(0x64);
             p.Exchange(0x64);
         }},
        {"disarm",
         [](RawPc& p, ManualClock&) {
             p.Command(0x0C);
             p.SendWord(0);
             p.SendWord(0xE0800000);
             p.SendWord(0xFFFFFFFF);
             p.SendWord(0xFFFFFFFF);
         }},
        {"an acknowledged hit",
         [](RawPc& p, ManualClock& time) {
             p.Command(0x0C);
             p.SendWord(0x000000B0);
             p.SendWord(0xE1800000);
             p.SendWord(0xFFFFFFFF);
             p.SendWord(0xFFFFFFFF);
             p.Command(0x0D);
             for (int wait = 0; wait < 100 && p.Peek() != 0x64; ++wait) time.advance(10);
             EXPECT_EQ(p.Peek(), 0x64) << "the hit";
             p.SendWord(0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before(pc, clock);
        pc.Command(0x0D);
        ASSERT_TRUE(console.GameRunning());
        for (int poll = 0; poll < 100; ++poll) {
            clock.advance(10);
            ASSERT_NE(pc.Peek(), 0x64) << "poll " << poll;
        }
        pc.Command(0x02);
    }
}

TEST_F(FirmwareProtocol, AbandonedCommandsDoNotDisturbTheNextOne) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;  // what the PC sent before giving up
    };
    const Case cases[] = {
        {"read stopped in the sync", {0x69, 0x6E, 0x01, 0x00, 0x00}},
        {"read stopped in the data",
         {0x69, 0x6E, 0x01, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0x10, 0, 0, 0}},
        {"read without the closing words",
         {0x69, 0x6E, 0x01, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {"status stopped after two bytes", {0x69, 0x6E, 0x07, 0x00, 0x00}},
        {"registers stopped half way", {0x69, 0x6E, 0x0B, 0, 0, 0, 0, 0, 0, 0}},
        {"handshake without 'n'", {0x69, 0x00}},
        {"handshake twice", {0x69, 0x69}},
        {"unknown command", {0x69, 0x6E, 0x42}},
        {"command byte alone", {0x07}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint8_t b : c.bytes) pc.Exchange(b);
        EXPECT_EQ(pc.QueryStatus(), 2u);
    }
}

TEST_F(FirmwareProtocol, AWriteGivenUpEndsWhenThePcKnocksAgainAfterASilence) {
    // Attention bytes inside the data are data, however many come in a row.
    Write(0x80100000, {0x69, 0x69, 0x69, 0x69});
    EXPECT_EQ(Read(0x80100000, 4), (std::vector<std::uint8_t>{0x69, 0x69, 0x69, 0x69}));

    // A write announcing 64 KiB of which three bytes came; the PC's handshake
    // goes unanswered, it waits its second and knocks again.
    EXPECT_TRUE(pc.Command(0x09));
    pc.SendWord(0x80100000);
    pc.SendWord(0x10000);
    pc.Exchange(0x00);
    for (std::uint8_t b : {1, 2, 3}) pc.Exchange(b);
    EXPECT_NE(pc.Exchange(0x69), 0x64) << "the first knock is taken as data";
    clock.advance(1001);
    EXPECT_EQ(pc.Exchange(0x69), 0x64) << "the second one, after the silence, is a handshake";
    EXPECT_EQ(pc.Exchange(0x6E), 0x6F);
    pc.Exchange(0x07);
    EXPECT_EQ(pc.ReceiveWord(), 2u);
    EXPECT_EQ(Read(0x80100000, 4), (std::vector<std::uint8_t>{1, 2, 3, 0x69}));
}

// A command the PC leaves short of its bytes takes the status queries that
// follow as its own bytes. Each case says how many queries such a command may
// take and whether it may need a power cycle (a write announcing more data than
// came takes every byte as data). A command that got all its bytes, and every
// other command, must answer the very first query.
struct ShortCommand {
    std::uint8_t code;
    const char* name;
    int queriesTaken;
    bool resetPlanned;
};
constexpr ShortCommand kShortCommands[] = {
    {0x01, "read, its block header", 1, false},
    {0x09, "write, its header and then its data", 2, true},
    {0x0C, "breakpoint, its four words", 3, false},
    {0x0E, "set register, its index and word", 1, false},
};

// Whether `sent` (the bytes after the code) leaves the command short. A read
// counts as short always: its bytes are the PC's zeros, random ones hardly
// ever finish it.
bool LeftShort(std::uint8_t code, const std::vector<std::uint8_t>& sent) {
    switch (code) {
        case 0x01:
            return true;
        case 0x09: {
            if (sent.size() < 9) return true;
            const std::uint32_t count = std::uint32_t{sent[4]} << 24 |
                                        std::uint32_t{sent[5]} << 16 | std::uint32_t{sent[6]} << 8 |
                                        sent[7];
            return sent.size() - 9 < count;
        }
        case 0x0C:
            return sent.size() < 16;
        case 0x0E:
            return sent.size() < 5;
        default:
            return false;
    }
}

TEST_F(FirmwareProtocol, RandomCommandsNeverWedgeTheCartridgeAndResetRecoversIt) {
    // Handshakes with every command code and random arguments of random
    // length, read and write counts included, with the game running between.
    // Half the writes carry exactly the data their count announces.
    std::mt19937 random(12345);
    int plannedResets = 0;
    int unplanned = 0;
    std::string firstUnplanned;
    for (int command = 0; command < 3000; ++command) {
        const auto code = static_cast<std::uint8_t>(random() % 16);
        std::vector<std::uint8_t> sent(random() % 40);
        for (auto& value : sent) value = static_cast<std::uint8_t>(random());
        if (code == 0x09 && sent.size() >= 9 && random() % 2 == 0) {
            const auto count = static_cast<std::uint32_t>(sent.size() - 9);
            sent[4] = static_cast<std::uint8_t>(count >> 24);
            sent[5] = static_cast<std::uint8_t>(count >> 16);
            sent[6] = static_cast<std::uint8_t>(count >> 8);
            sent[7] = static_cast<std::uint8_t>(count);
        }
        pc.Exchange(0x69);
        pc.Exchange(0x6E);
        pc.Exchange(code);
        for (std::uint8_t value : sent) {
            if (value < 0x10) clock.advance(value);
            pc.Exchange(value);
        }
        pc.Peek();

        const ShortCommand* plan = nullptr;
        if (LeftShort(code, sent))
            for (const ShortCommand& c : kShortCommands)
                if (c.code == code) plan = &c;
        const int queriesTaken = plan != nullptr ? plan->queriesTaken : 0;
        int failedQueries = 0;
        while (failedQueries <= queriesTaken && pc.QueryStatus() != 2u) ++failedQueries;
        if (failedQueries <= queriesTaken) continue;

        console.Reset();
        if (plan != nullptr && plan->resetPlanned) {
            ++plannedResets;
            continue;
        }
        if (unplanned++ == 0) {
            char what[64];
            std::snprintf(what, sizeof what, "command %d, code %02X, %zu bytes after it", command,
                          code, sent.size());
            firstUnplanned = what;
            if (plan != nullptr) firstUnplanned += std::string(", short: ") + plan->name;
        }
    }
    EXPECT_EQ(unplanned, 0) << "commands that wedged the cartridge until a reset; the first: "
                            << firstUnplanned;
    EXPECT_GT(plannedResets, 0) << "the run never left a write short";

    // The power cycle ends a write that takes everything as data.
    pc.Command(0x09);
    pc.SendWord(0x80100000);
    pc.SendWord(0x10000);
    pc.Exchange(0x00);
    ASSERT_NE(pc.QueryStatus(), 2u);
    console.Reset();
    EXPECT_TRUE(console.GameRunning());
    EXPECT_EQ(pc.QueryStatus(), 2u);
}

}  // namespace
}  // namespace tavik::sim
