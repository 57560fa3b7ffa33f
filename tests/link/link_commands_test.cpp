// The command set byte for byte against a scripted card.
#include <gtest/gtest.h>

#include "link/check_in_game.h"
#include "link/link.h"
#include "support/fake_shell.h"
#include "support/link_script.h"
#include "support/scripted_port.h"

namespace tavik {
namespace {

using test::CommandOpening;
using test::Concat;
using test::ScriptedPort;
using test::Word;
using Bytes = std::vector<std::uint8_t>;

// Each test scripts the card's replies on port in the order the link will read them, then compares
// every byte the link wrote.
struct LinkCommands : ::testing::Test {
    ScriptedPort port;
    ManualClock clock{0, 1};
    CLink link{port, clock};
};

// The write stream spells out the read: the opening with code 0x01, receives until the markers,
// the address and count words, one 0x00 for each data byte and for the checksum, two zero words
// and the two-byte closing reply. No scripted reply may be left over.
TEST_F(LinkCommands, ReadMemoryExchangesEveryByteInOrder) {
    const Bytes data{0x10, 0x20, 0x30};
    port.replyHandshake();
    port.reply(test::ReadMemoryReplies(data, test::Sum8(data)));
    Bytes buffer(3);
    ASSERT_TRUE(link.ReadMemory(0x80010000, 3, buffer.data()));
    EXPECT_EQ(buffer, data);
    EXPECT_EQ(port.written(), Concat({CommandOpening(0x01),
                                      Bytes(5, 0x00),  // receives until the markers came
                                      Word(0x80010000),
                                      Word(3),
                                      Bytes(3, 0x00),  // data
                                      {0x00},          // checksum
                                      Word(0),
                                      Word(0),
                                      {0x00, 0x00}}));  // "OK"
    EXPECT_EQ(port.pendingReplies(), 0u);
}

// 0xFF + 0xFF + 0x01 is 0x1FF, and its low byte 0xFF is the checksum accepted; 0x00 must fail the
// read.
TEST_F(LinkCommands, ReadMemoryChecksumIsTheLowByteOfTheSum) {
    const Bytes data{0xFF, 0xFF, 0x01};  // sums to 0x1FF
    struct Case {
        std::uint8_t checksum;
        bool ok;
    };
    for (const Case c : {Case{0xFF, true}, Case{0x00, false}}) {
        SCOPED_TRACE(c.checksum);
        port.clearWritten();
        port.replyHandshake();
        port.reply(test::ReadMemoryReplies(data, c.checksum));
        Bytes buffer(3);
        EXPECT_EQ(link.ReadMemory(0x80000000, 3, buffer.data()), c.ok);
        // 3 opening bytes, 5 marker receives, 8 for the address and count, 3 data bytes and 1
        // checksum byte make 20. A good read adds two words and the two-byte reply, 10 more.
        const std::size_t untilChecksum = 3 + 5 + 8 + 3 + 1;
        // A bad checksum ends the command at once: no closing words.
        EXPECT_EQ(port.written().size(), c.ok ? untilChecksum + 10 : untilChecksum);
        while (port.pendingReplies() > 0) link.ReceiveByte();  // drain what the card had left
    }
}

// Only the last byte of the closing reply is wrong, while the data and checksum are right, and the
// read must still fail.
TEST_F(LinkCommands, ReadMemoryWithoutOkFails) {
    const Bytes data{0x01};
    Bytes replies = test::ReadMemoryReplies(data, 0x01);
    replies.back() = 0x00;  // "O" then not "K"
    port.replyHandshake();
    port.reply(replies);
    std::uint8_t buffer[1];
    EXPECT_FALSE(link.ReadMemory(0x80000000, 1, buffer));
}

// Only the start address and a nonzero count are judged. A refused range writes nothing to the
// port, while an accepted one writes at least the handshake bytes before the always-busy card
// fails it.
TEST_F(LinkCommands, AddressChecksRefuseWithoutTraffic) {
    struct Case {
        const char* what;
        bool write;
        PsxAddress address;
        std::uint32_t count;
        bool sent;
    };
    const Case cases[] = {
        {"read at the last byte of k0 (only the start is checked)", false, 0x801FFFFF, 16, true},
        {"read just past k0", false, 0x80200000, 1, false},
        {"read of zero bytes", false, 0x80000000, 0, false},
        {"read just past the scratch pad", false, 0x1F800400, 4, false},
        {"read of the BIOS", false, 0xBFC00000, 4, true},
        {"write to the BIOS", true, 0xBFC00000, 4, false},
        {"write to the expansion ROM", true, 0x1F000000, 4, false},
        {"write to the scratch pad", true, 0x1F800000, 4, true},
        {"write to ku", true, 0x00000000, 4, true},
        {"write to k1", true, 0xA01FFFFC, 4, true},
        {"write to the I/O area", true, 0x1F801000, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        port.clearWritten();
        port.setAlwaysBusy(true);  // a sent command fails at the handshake but leaves bytes
        std::uint8_t buffer[16] = {};
        if (c.write)
            link.WriteMemory(c.address, c.count, buffer);
        else
            link.ReadMemory(c.address, c.count, buffer);
        EXPECT_EQ(!port.written().empty(), c.sent);
    }
}

// The address and count words are followed by one 0x00 byte and then the data. With count 0 the
// command still sends the header and that byte.
TEST_F(LinkCommands, WriteMemorySendsHeaderZeroByteAndData) {
    port.replyHandshake();
    const std::uint8_t data[] = {0xDE, 0xAD};
    EXPECT_TRUE(link.WriteMemory(0x1F800000, 2, data));
    EXPECT_EQ(port.written(),
              Concat({CommandOpening(0x09), Word(0x1F800000), Word(2), {0x00, 0xDE, 0xAD}}));

    port.clearWritten();
    port.replyHandshake();
    EXPECT_TRUE(link.WriteMemory(0x80000000, 0, data));  // an empty write still goes out
    EXPECT_EQ(port.written(), Concat({CommandOpening(0x09), Word(0x80000000), Word(0), {0x00}}));
}

// The card answers one byte and the word 2, which becomes the result. With resume true, a second
// command with code 0x0D follows the query.
TEST_F(LinkCommands, QueryStatusWithResume) {
    port.replyHandshake();
    port.reply({0x00});
    port.replyWord(0x00000002);
    port.replyHandshake();
    EXPECT_EQ(link.QueryStatus(true), 2);
    EXPECT_EQ(port.written(), Concat({CommandOpening(0x07), Bytes(4, 0x00), CommandOpening(0x0D)}));
}

// A query that fails at the handshake is not followed by the resume command.
TEST_F(LinkCommands, QueryStatusThatFailsSendsNoResume) {
    port.setAlwaysBusy(true);
    EXPECT_EQ(link.QueryStatus(true), -1);
    EXPECT_EQ(port.written(), (Bytes{0x69, 0x69, 0x69}));
}

// A status word of all ones must be returned as 0xFFFFFFFF.
TEST_F(LinkCommands, QueryStatusKeepsAllOnesApartFromFailure) {
    port.replyHandshake();
    port.reply({0x00});
    port.replyWord(0xFFFFFFFF);
    EXPECT_EQ(link.QueryStatus(false), 0xFFFFFFFF);
}

// With isCaetla 0, GetRegisters succeeds without any traffic and leaves regs alone. With 1 it
// reads 30 words into regs[0] to regs[29], and regs[30] and regs[31] keep the fill value.
TEST_F(LinkCommands, GetRegistersFillsTheThirtyTransferredWordsOnly) {
    link.regs.fill(0xCAFEF00D);

    link.isCaetla = 0;  // Action Replay: nothing to ask
    EXPECT_TRUE(link.GetRegisters());
    EXPECT_TRUE(port.written().empty());
    EXPECT_EQ(link.regs[0], 0xCAFEF00D);

    link.isCaetla = 1;
    port.replyHandshake();
    port.reply({0x00});
    for (std::uint32_t i = 0; i < 30; ++i) port.replyWord(0x11110000 + i);
    EXPECT_TRUE(link.GetRegisters());
    for (std::uint32_t i = 0; i < 30; ++i) EXPECT_EQ(link.regs[i], 0x11110000 + i) << i;
    EXPECT_EQ(link.regs[30], 0xCAFEF00D);
    EXPECT_EQ(link.regs[31], 0xCAFEF00D);
}

// With all three enables off the word is 0xE0800000, and with write and execute on it is
// 0xEB800000, the word SetBreakpoint is expected to send below.
TEST(BreakControl, WordFollowsTheThreeEnables) {
    struct Case {
        bool read, write, execute;
        std::uint32_t word;
    };
    const Case cases[] = {
        {false, false, false, 0xE0800000}, {true, false, false, 0xE6800000},
        {false, true, false, 0xEA800000},  {false, false, true, 0xE1800000},
        {false, true, true, 0xEB800000},   {true, true, true, 0xEF800000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.read << c.write << c.execute);
        EXPECT_EQ(BreakControlWord(c.read, c.write, c.execute), c.word);
    }
}

// SetBreakpoint sends code 0x0C with the address, the control word built from the three break
// flags and the two masks. ClearBreakpoint sends the same command with address 0 and the all-off
// word 0xE0800000, but keeps the masks set earlier.
TEST_F(LinkCommands, SetAndClearBreakpointSendFourWords) {
    link.breakOnRead = 0;
    link.breakOnWrite = 1;
    link.breakOnExecute = 1;
    link.dataMask = 0xFFFFFFF0;
    link.execMask = 0xFFFFFFFC;
    port.replyHandshake();
    EXPECT_TRUE(link.SetBreakpoint(0x80010000));
    EXPECT_EQ(port.written(), Concat({CommandOpening(0x0C), Word(0x80010000), Word(0xEB800000),
                                      Word(0xFFFFFFF0), Word(0xFFFFFFFC)}));

    port.clearWritten();
    port.replyHandshake();
    link.ClearBreakpoint();
    EXPECT_EQ(port.written(), Concat({CommandOpening(0x0C), Word(0), Word(0xE0800000),
                                      Word(0xFFFFFFF0), Word(0xFFFFFFFC)}));
}

// A pointer to member runs both commands through one body. Each must write only its opening when
// answered, and only the three first handshake bytes on an always-busy card.
TEST_F(LinkCommands, HaltAndResumeAreTheOpeningAndTheirCodeAlone) {
    struct Case {
        const char* name;
        bool (CLink::*command)();
        std::uint8_t code;
    };
    const Case cases[] = {{"Halt", &CLink::Halt, 0x02}, {"Resume", &CLink::Resume, 0x0D}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port.clearWritten();
        port.replyHandshake();
        EXPECT_TRUE((link.*c.command)());
        EXPECT_EQ(port.written(), CommandOpening(c.code));

        port.clearWritten();
        port.setAlwaysBusy(true);
        EXPECT_FALSE((link.*c.command)());
        EXPECT_EQ(port.written(), (Bytes{0x69, 0x69, 0x69})) << "no code byte without an answer";
        port.setAlwaysBusy(false);
    }
}

// The register index goes as one byte before the value word.
TEST_F(LinkCommands, SetRegisterSendsIndexAndWord) {
    port.replyHandshake();
    EXPECT_TRUE(link.SetRegister(28, 0x80012345));
    EXPECT_EQ(port.written(), Concat({CommandOpening(0x0E), {28}, Word(0x80012345)}));
}

// The scripted read returns six characters. "Caetla" sets isCaetla to 1, while any other text
// leaves the value that was there, a 1 included.
TEST_F(LinkCommands, DetectCaetlaTurnsTheTypeOnButNeverOff) {
    struct Case {
        const char* rom;
        int before;
        int after;
    };
    const Case cases[] = {
        {"Caetla", 0, 1}, {"Caetlb", 0, 0}, {"Caetlb", 1, 1},  // the user's choice stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rom);
        link.isCaetla = c.before;
        const Bytes rom(c.rom, c.rom + 6);
        port.replyHandshake();
        port.reply(test::ReadMemoryReplies(rom, test::Sum8(rom)));
        link.DetectCaetla();
        EXPECT_EQ(link.isCaetla, c.after);
    }
}

// The link first writes the word 0 and then reads four bytes that give the break address
// little-endian: 08 00 01 80 becomes 0x80010008. It then fetches the registers as GetRegisters
// does, and no scripted reply may be left over.
TEST_F(LinkCommands, AcknowledgeBreakReadsTheBreakAddressAndRegisters) {
    link.isCaetla = 1;
    port.present(0x64);  // the card shows 'd' until the PC answers
    const Bytes pc{0x08, 0x00, 0x01, 0x80};
    port.reply(Bytes(4, 0x00));  // replies to the word 0
    port.replyHandshake();
    port.reply(test::ReadMemoryReplies(pc, test::Sum8(pc)));
    port.replyHandshake();
    port.reply({0x00});
    for (std::uint32_t i = 0; i < 30; ++i) port.replyWord(i);

    ASSERT_TRUE(link.AcknowledgeBreak());
    EXPECT_EQ(link.breakPc, 0x80010008u);
    EXPECT_EQ(link.regs[29], 29u);
    const Bytes& written = port.written();
    ASSERT_GE(written.size(), 7u);
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 7), Concat({Word(0), CommandOpening(0x01)}));
    EXPECT_EQ(port.pendingReplies(), 0u);
}

// A failed read of the break address makes AcknowledgeBreak fail and leaves breakPc at its earlier
// value, even though the register replies that follow are good.
TEST_F(LinkCommands, AcknowledgeBreakFailsWhenTheBreakAddressReadFails) {
    link.isCaetla = 1;
    link.breakPc = 0x8001038C;  // the last hit
    port.present(0x64);
    const Bytes pc{0x08, 0x00, 0x01, 0x80};
    port.reply(Bytes(4, 0x00));
    port.replyHandshake();
    Bytes read = test::ReadMemoryReplies(pc, test::Sum8(pc));
    read.pop_back();
    read.back() = 0x00;  // no "OK" at the end of the read of the address
    port.reply(read);
    port.replyHandshake();  // the registers come through
    port.reply({0x00});
    for (std::uint32_t i = 0; i < 30; ++i) port.replyWord(i);

    EXPECT_FALSE(link.AcknowledgeBreak());
    EXPECT_EQ(link.breakPc, 0x8001038Cu);
}

// The cases accept ranges inside ku and k0 main memory, the 1 KB scratch pad, the BIOS at
// 0xBFC00000 and 512 KB at 0x1F000000. Main memory, the scratch pad and the range at 0x1F000000
// are each refused one byte past their end.
TEST(LinkRanges, IsReadableRange) {
    struct Case {
        PsxAddress start, end;
        bool readable;
    };
    const Case cases[] = {
        {0x00000000, 0x001FFFFF, true},  {0x80000000, 0x801FFFFF, true},
        {0x80000000, 0x80200000, false}, {0x1F800000, 0x1F8003FF, true},
        {0x1F800000, 0x1F800400, false}, {0xBFC00000, 0xBFC07FFF, true},
        {0x1F000000, 0x1F07FFFF, true},  {0x1F080000, 0x1F080001, false},
        {0xFFFFFFF0, 0x00000010, true},  // an end below 2 MB passes, whatever the start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.start << "-" << c.end);
        EXPECT_EQ(CLink::IsReadableRange(c.start, c.end), c.readable);
    }
}

// With no link CheckInGame shows kCommunicationProblems, and a status of 0 or 1 shows kNotInGame.
// Status 2 returns true with no box. Each box must be titled "Tavik", and every scripted reply
// must be used up.
TEST_F(LinkCommands, CheckInGameShowsTheRightMessage) {
    struct Case {
        bool linkUp;
        std::uint32_t status;
        bool result;
        const char* message;
    };
    const Case cases[] = {
        {false, 0, false, kCommunicationProblems},
        {true, 0, false, kNotInGame},
        {true, 1, false, kNotInGame},
        {true, 2, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        test::FakeShell shell;
        port.setAlwaysBusy(!c.linkUp);
        if (c.linkUp) {
            port.replyHandshake();
            port.reply({0x00});
            port.replyWord(c.status);
        }
        EXPECT_EQ(CheckInGame(link, shell, true, false), c.result);
        if (c.message == nullptr) {
            EXPECT_TRUE(shell.boxes.empty());
        } else {
            ASSERT_EQ(shell.boxes.size(), 1u);
            EXPECT_EQ(shell.boxes[0].text, c.message);
            EXPECT_EQ(shell.boxes[0].title, "Tavik");
        }
        EXPECT_EQ(port.pendingReplies(), 0u);
    }
}

}  // namespace
}  // namespace tavik
