// The breakpoint wait byte for byte against a scripted card: what it arms,
// what it shows, how a hit is taken, and what OK, Cancel and a time-out leave
// behind. The headless loop runs on a manual clock, so every wait is instant.
#include <gtest/gtest.h>

#include <string>

#include "debug/break_wait.h"
#include "debug/headless_wait.h"
#include "link/link.h"
#include "support/link_script.h"
#include "support/scripted_port.h"

namespace tavik {
namespace {

using test::CommandOpening;
using test::Concat;
using test::Word;
using Bytes = std::vector<std::uint8_t>;

// The breakpoint address every armed case uses; Start prints it as the eight hex digits after
// "Mem.  = " in the wait's text.
constexpr PsxAddress kWatched = 0x8001104C;
// Command byte that opens the arm command. Arm and Disarm both open with it, so a disarm is the
// same command carrying address 0.
constexpr std::uint8_t kBreakCode = 0x0C;

// Each test queues the card's replies on the scripted port before the call under test, then
// compares port.written() with the bytes the PC should have sent.
struct BreakWaitBytes : ::testing::Test {
    test::ScriptedPort port;
    ManualClock clock{0, 1};
    CLink link{port, clock};

    BreakWaitBytes() {
        // These masks travel as the last two words of every arm command. Arm writes them as
        // literals, so the two must change together.
        link.dataMask = 0xFFFFFFFC;
        link.execMask = 0xFFFFFF00;
    }

    // The card's side of a command whose arguments the PC sends.
    void ReplyCommand(std::size_t argumentBytes = 0) {
        // One zero byte for each argument byte the PC sends: Arm's four words need
        // ReplyCommand(16), and Resume's bare opening needs ReplyCommand().
        port.replyOpening();
        port.reply(Bytes(argumentBytes, 0x00));
    }
    // Answers a status query. The four bytes of the word pair with the four zero bytes StatusQuery
    // writes.
    void ReplyStatus(std::uint32_t status) {
        port.replyOpening();
        port.replyWord(status);
    }
    // A hit at `pc` as the card signals it (Action Replay: no registers follow).
    void ReplyHit(PsxAddress pc) {
        port.peek({kBreakSignal, kBreakSignal});  // the poll, then the acknowledgement's wait
        port.reply(Bytes(4, 0x00));               // the word 0
        port.replyHandshake();
        // The hit address goes out little-endian, so 0x80012340 becomes 40 23 01 80, and its 8-bit
        // sum follows as the read's checksum.
        const Bytes bytes{static_cast<std::uint8_t>(pc), static_cast<std::uint8_t>(pc >> 8),
                          static_cast<std::uint8_t>(pc >> 16), static_cast<std::uint8_t>(pc >> 24)};
        // Served as the reply to the memory read the wait makes after acknowledging; the
        // accepted-hit test shows that read fetching four bytes from 0x800005FC.
        port.reply(test::ReadMemoryReplies(bytes, test::Sum8(bytes)));
    }
    // Sixteen argument bytes follow the opening: address, control word, then the fixture's data
    // and execute masks.
    Bytes Arm(PsxAddress address, std::uint32_t control) const {
        return Concat({CommandOpening(kBreakCode), Word(address), Word(control), Word(0xFFFFFFFC),
                       Word(0xFFFFFF00)});
    }
    Bytes Disarm() const { return Arm(0, kBreakControlDisarmed); }
    Bytes StatusQuery() const { return Concat({CommandOpening(0x07), Bytes(4, 0x00)}); }
    // Resume carries no arguments. Start sends it straight after the arm.
    Bytes Resume() const { return CommandOpening(0x0D); }
    void SetFlags(int onRead, int onWrite, int onExecute) {
        link.breakOnRead = onRead;
        link.breakOnWrite = onWrite;
        link.breakOnExecute = onExecute;
    }
};

// The control word is built from the flags. Write and execute's 0xEB800000 is the OR of the write
// word 0xEA800000 and execute's 0xE1800000. Read and write's 0xEE800000 is the OR of read's
// 0xE6800000 and that write word. A conditional wait drops read and execute and arms the write
// word alone.
TEST_F(BreakWaitBytes, StartArmsWithTheFlagsAndSaysSo) {
    struct Case {
        const char* name;
        BreakFlags flags;
        bool conditional;
        std::uint32_t control;
        const char* text;
    };
    const Case cases[] = {
        {"write and execute",
         {0, 1, 1},
         false,
         0xEB800000,
         "Mem.  = 8001104C\nBreak on WRITE\nBreak on EXECUTE"},
        {"read and write", {1, 1, 0}, false, 0xEE800000, "Mem.  = 8001104C\nBreak on READ/WRITE\n"},
        {"read", {1, 0, 0}, false, 0xE6800000, "Mem.  = 8001104C\nBreak on READ\n"},
        {"execute", {0, 0, 1}, false, 0xE1800000, "Mem.  = 8001104C\nBreak on EXECUTE"},
        {"conditional starts as a write break",
         {1, 0, 1},
         true,
         0xEA800000,
         "Mem.  = 8001104C\nBreak on WRITE\n"},
    };
    // One fixture serves every case, so each case clears what was written and queues the arm's and
    // resume's replies afresh. The flags each case applies stay on the link into the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port.clearWritten();
        c.flags.ApplyTo(link);
        ReplyCommand(16);
        ReplyCommand();
        BreakWait wait(link, kWatched, c.conditional);
        wait.Start();
        EXPECT_EQ(port.written(), Concat({Arm(kWatched, c.control), Resume()}));
        // When both read and write are set, the text lists them on one line. Only the execute line
        // has no trailing newline.
        EXPECT_EQ(wait.text(), c.text);
        EXPECT_STREQ(wait.caption(), "Break Point");
        EXPECT_TRUE(wait.waiting());
        EXPECT_FALSE(wait.Accept()) << "Enter does nothing while waiting";
    }
}

TEST_F(BreakWaitBytes, AFreeRunOnlyShowsItsText) {
    // With kNoAddress no replies are queued, so an empty written() shows that neither Start nor
    // Cancel touched the link.
    BreakWait wait(link, kNoAddress, false);
    wait.Start();
    EXPECT_STREQ(wait.caption(), "Tavik");
    EXPECT_EQ(wait.text(), "\n  PSX Running...");
    EXPECT_TRUE(wait.Accept()) << "Enter ends a free run";
    wait.Cancel();
    EXPECT_TRUE(port.written().empty());
}

TEST_F(BreakWaitBytes, CancelRestoresTheFlagsAndClearsTheBreakpoint) {
    SetFlags(1, 1, 0);
    ReplyCommand(16);
    ReplyCommand();
    // Start saves the flags as they were, then switches to a write break because the wait is
    // conditional.
    BreakWait wait(link, kWatched, true);
    wait.Start();
    EXPECT_EQ(link.breakOnRead, 0) << "a conditional break runs as a write break";
    port.clearWritten();

    // Cancel queries the status and then disarms, so both replies are queued in that order.
    ReplyStatus(2);
    ReplyCommand(16);
    wait.Cancel();
    EXPECT_EQ(port.written(), Concat({StatusQuery(), Disarm()}));
    // The flags saved at Start come back, with read enabled again although the run had it off.
    EXPECT_EQ(BreakFlags::Of(link), (BreakFlags{1, 1, 0}));
    EXPECT_FALSE(wait.waiting());
}

// Start never ran and no reply is queued. Cancel gets no answer, so every byte the port saw must
// be a knock, and the flags stay as set.
TEST_F(BreakWaitBytes, CancelOnADeadLinkSendsNoClear) {
    SetFlags(0, 0, 1);
    BreakWait wait(link, kWatched, false);
    wait.Cancel();
    for (std::uint8_t byte : port.written()) EXPECT_EQ(byte, 0x69) << "only knocks";
    EXPECT_EQ(BreakFlags::Of(link), kExecuteOnly);
}

TEST_F(BreakWaitBytes, AnAcceptedHitLeavesNoBreakpointArmed) {
    SetFlags(0, 1, 1);
    ReplyCommand(16);
    ReplyCommand();
    BreakWait wait(link, kWatched, false);
    wait.Start();
    port.clearWritten();

    EXPECT_EQ(wait.Poll(), PollResult::Waiting) << "the port rests at 0";
    EXPECT_TRUE(port.written().empty()) << "a poll without 'd' sends nothing";

    // The hit is queued only now, so the first poll found the port quiet and this second poll
    // takes the hit.
    ReplyHit(0x80012340);
    EXPECT_EQ(wait.Poll(), PollResult::Hit);
    EXPECT_EQ(link.breakPc, 0x80012340u);
    // After the acknowledgement the wait reads four bytes at 0x800005FC. That read's reply carries
    // 0x80012340, which lands in breakPc.
    EXPECT_EQ(port.written(), Concat({Bytes(4, 0x00),  // the acknowledgement
                                      CommandOpening(0x01),
                                      Bytes(5, 0x00),
                                      Word(0x800005FC),
                                      Word(4),
                                      Bytes(4, 0x00),
                                      {0x00},
                                      Word(0),
                                      Word(0),
                                      {0x00, 0x00}}));
    port.clearWritten();
    // Accept's disarm is the only command sent after the hit, and the flags it leaves are those
    // the test set.
    ReplyCommand(16);
    EXPECT_TRUE(wait.Accept());
    EXPECT_EQ(port.written(), Disarm()) << "the next free run must not stop here unseen";
    EXPECT_EQ(BreakFlags::Of(link), (BreakFlags{0, 1, 1}));
}

TEST_F(BreakWaitBytes, HeadlessWaitTimesOutInstantlyAndDisarms) {
    SetFlags(0, 0, 1);
    ReplyCommand(16);
    ReplyCommand();
    BreakWait wait(link, kWatched, false);
    wait.Start();
    port.clearWritten();
    ReplyStatus(2);
    ReplyCommand(16);

    // The wait's limit runs on its own clock, apart from the link's, and only the pass callback
    // moves it.
    ManualClock consoleTime;
    int polls = 0;
    // The fields are the clock, a 5000 ms limit, the pass run between polls, and an empty cancel
    // check.
    const WaitPolicy policy{consoleTime,
                            5000,
                            [&](std::uint32_t ms) {
                                consoleTime.advance(ms);
                                ++polls;
                            },
                            {}};
    // 5000 ms at 10 ms a pass gives the 500 polls. On time-out the wait ends as Cancel does:
    // status query, then disarm.
    EXPECT_EQ(WaitHeadless(wait, policy), WaitEnd::TimedOut);
    EXPECT_EQ(polls, 500) << "one poll every 10 ms of the wait's clock";
    EXPECT_EQ(port.written(), Concat({StatusQuery(), Disarm()}));
    EXPECT_EQ(BreakFlags::Of(link), kExecuteOnly);
}

TEST_F(BreakWaitBytes, HeadlessWaitStopsWhenCancelledOrHit) {
    ManualClock consoleTime;
    int polls = 0;
    auto pass = [&](std::uint32_t ms) {
        consoleTime.advance(ms);
        ++polls;
    };
    {
        SCOPED_TRACE("cancelled");
        ReplyCommand(16);
        ReplyCommand();
        BreakWait wait(link, kWatched, false);
        wait.Start();
        ReplyStatus(2);
        ReplyCommand(16);
        // The cancel check turns true on the third pass, far inside the 60 s limit.
        const WaitPolicy policy{consoleTime, 60'000, pass, [&] { return polls == 3; }};
        EXPECT_EQ(WaitHeadless(wait, policy), WaitEnd::Cancelled);
        EXPECT_EQ(polls, 3);
        EXPECT_EQ(port.pendingReplies(), 0u) << "cancelled: status query and clear";
    }
    {
        SCOPED_TRACE("hit");
        // polls is shared with the first block, so it restarts here. consoleTime runs on but stays
        // far from the limit.
        polls = 0;
        ReplyCommand(16);
        ReplyCommand();
        BreakWait wait(link, kWatched, false);
        wait.Start();
        // These two zero bytes give two quiet polls, and the hit's signal is read on the third.
        port.peek({0x00, 0x00});  // two quiet polls first
        ReplyHit(0x80010010);
        // This reply is for the disarm Accept sends, which shows that WaitHeadless accepts the hit
        // itself.
        ReplyCommand(16);
        const WaitPolicy policy{consoleTime, 60'000, pass, {}};
        EXPECT_EQ(WaitHeadless(wait, policy), WaitEnd::Hit);
        EXPECT_EQ(polls, 3);
        EXPECT_EQ(link.breakPc, 0x80010010u);
        EXPECT_EQ(port.pendingReplies(), 0u) << "accepted: disarmed";
    }
}

}  // namespace
}  // namespace tavik
