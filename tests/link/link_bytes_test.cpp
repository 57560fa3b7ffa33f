// The byte layer against a scripted card: handshake, time limits, word order.
#include <gtest/gtest.h>

#include "link/link.h"
#include "support/link_script.h"
#include "support/scripted_port.h"

namespace tavik {
namespace {

using test::ScriptedPort;
using Bytes = std::vector<std::uint8_t>;

// A manual clock that counts how often it is read.
class CountingClock final : public Clock {
  public:
    // Each reading returns the current time and then advances it by step, so time moves only when
    // the link reads the clock; reads counts those readings.
    explicit CountingClock(std::uint32_t step) : step_(step) {}
    std::uint32_t nowMs() override {
        ++reads;
        const std::uint32_t t = now_;
        now_ += step_;
        return t;
    }
    // Gives the time the next reading will return, without counting as a read.
    std::uint32_t peek() const { return now_; }
    int reads = 0;

  private:
    std::uint32_t now_ = 0;
    std::uint32_t step_;
};

// The clock steps 1 ms per reading, so the time measured with peek equals the number of clock
// readings.
struct LinkBytes : ::testing::Test {
    ScriptedPort port;
    CountingClock clock{1};
    CLink link{port, clock};
};

// replyHandshake scripts both of the card's answers. The link must write the two handshake bytes,
// 0x69 then 0x6E, and then the code.
TEST_F(LinkBytes, HandshakeWritesAttentionThenNextAndSendsTheCode) {
    port.replyHandshake();
    EXPECT_TRUE(link.SendCommand(0x07));
    EXPECT_EQ(port.written(), (Bytes{0x69, 0x6E, 0x07}));
}

// At 1 ms per reading, one failed attempt lasting 1001 to 1009 ms puts the limit just past one
// second. SendCommand then makes three attempts, and each writes only the first handshake byte,
// never the code.
TEST_F(LinkBytes, AlwaysBusyCardFailsEachHandshakeAfterOneSecondAndSendsNoCode) {
    port.setAlwaysBusy(true);
    const std::uint32_t start = clock.peek();
    EXPECT_EQ(link.Handshake(), -1);
    const std::uint32_t oneAttempt = clock.peek() - start;
    EXPECT_GT(oneAttempt, 1000u);
    EXPECT_LT(oneAttempt, 1010u);

    port.clearWritten();
    EXPECT_FALSE(link.SendCommand(0x07));
    EXPECT_EQ(port.written(), (Bytes{0x69, 0x69, 0x69}));
}

// The card answers the first handshake byte and never the second, so each of the three attempts
// writes both bytes and then gives up.
TEST_F(LinkBytes, CardThatAnswersDButNeverOFailsThreeAttempts) {
    port.onWrite([](std::uint8_t b) -> std::uint8_t { return b == 0x69 ? 0x64 : 0x00; });
    EXPECT_FALSE(link.SendCommand(0x01));
    EXPECT_EQ(port.written(), (Bytes{0x69, 0x6E, 0x69, 0x6E, 0x69, 0x6E}));
}

TEST(LinkHandshakeLimit, AnAnswerAtExactlyOneSecondStillCounts) {
    // The clock moves 500 ms per reading; each wait reads the data port once
    // before it first looks at the clock.
    struct Case {
        int wrongReads;
        int expected;
    };
    // With two wrong reads the right answer comes when the clock stands at exactly the one-second
    // limit, and the handshake still returns 0. A third wrong read pushes it past, giving -1, so
    // the limit is inclusive.
    for (const Case c : {Case{2, 0}, Case{3, -1}}) {
        SCOPED_TRACE(c.wrongReads);
        ScriptedPort port;
        ManualClock clock(0, 500);
        CLink link(port, clock);
        port.reply({0x64, 0x6F});
        for (int i = 0; i < c.wrongReads; ++i) port.peek({0x00});
        EXPECT_EQ(link.Handshake(), c.expected);
    }
}

TEST_F(LinkBytes, WordsTravelMostSignificantByteFirst) {
    link.SendWord(0x80010000);
    EXPECT_EQ(port.written(), (Bytes{0x80, 0x01, 0x00, 0x00}));

    port.clearWritten();
    port.reply({0x00, 0x1F, 0x80, 0x00});
    EXPECT_EQ(link.ReceiveWord(), 0x001F8000u);
    EXPECT_EQ(port.written(), (Bytes{0x00, 0x00, 0x00, 0x00}));  // ReceiveByte always writes 0
}

// With 64 KiB of data the clock readings stay at the handshake's four, so waiting on the data
// bytes reads no clock at all.
TEST_F(LinkBytes, ReadyCardNeverTouchesTheClockOnTheByteRoute) {
    const Bytes data(0x10000, 0xA5);
    port.replyHandshake();
    port.reply(test::ReadMemoryReplies(data, test::Sum8(data)));
    Bytes buffer(data.size());
    ASSERT_TRUE(
        link.ReadMemory(0x80000000, static_cast<std::uint32_t>(data.size()), buffer.data()));
    EXPECT_EQ(buffer, data);
    EXPECT_EQ(clock.reads, 4);  // the two handshake steps, two waits each
}

// The fourth write turns the card busy. The read must fail with stalled() set after just over
// kStallLimitMs of clock time, and with nothing written after the stall.
TEST_F(LinkBytes, CardThatStopsMidCommandFailsItWithinTheStallLimit) {
    // The card takes the handshake and the code, then stays busy for ever.
    int writes = 0;
    port.onWrite([&](std::uint8_t b) -> std::uint8_t {
        if (++writes == 4) port.setAlwaysBusy(true);
        return b == 0x69 ? 0x64 : b == 0x6E ? 0x6F : 0x00;
    });
    std::uint8_t buffer[16];
    EXPECT_FALSE(link.ReadMemory(0x80000000, 16, buffer));
    EXPECT_TRUE(link.stalled());
    EXPECT_GT(clock.peek(), CLink::kStallLimitMs);
    EXPECT_LT(clock.peek(), CLink::kStallLimitMs + 100);
    EXPECT_EQ(port.written().size(), 4u) << "the rest of the command is skipped after a stall";

    // The next command starts afresh.
    port.setAlwaysBusy(false);
    // Halt succeeding and clearing stalled() shows that the stall flag covers one command only.
    EXPECT_TRUE(link.Halt());
    EXPECT_FALSE(link.stalled());
}

// Every byte after the handshake is answered with 0x11, so the wait for the 0x12 marker has to end
// in a stall rather than loop.
TEST_F(LinkBytes, MarkerWaitGivesUpOnACardThatNeverSyncs) {
    port.onWrite([](std::uint8_t b) -> std::uint8_t {
        return b == 0x69 ? 0x64 : b == 0x6E ? 0x6F : 0x11;  // never 0x12
    });
    std::uint8_t buffer[4];
    EXPECT_FALSE(link.ReadMemory(0x80000000, 4, buffer));
    EXPECT_TRUE(link.stalled());
}

}  // namespace
}  // namespace tavik
