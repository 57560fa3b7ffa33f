// The watch's bookkeeping on a target that plays back hits: one line per
// instruction in the order first seen, and hits that do not come through.
#include <gtest/gtest.h>

#include <deque>

#include "link/link.h"
#include "link/port_backend_x86.h"
#include "writers/access_watch.h"

namespace tavik {
namespace {

constexpr PsxAddress kCell = 0x80001000;
constexpr PsxAddress kNoPc = kNoAddress;         // a hit whose address is lost on the way
constexpr PsxAddress kNoStoreFrom = 0x80010100;  // the code from here stores nothing

// A target whose game stores `value` at the cell from `pc`, one hit at a
// time; every instruction below kNoStoreFrom is a store word (sw v0, 0(a0)).
class PlaybackTarget final : public CommandBackend {
  public:
    struct Hit {
        PsxAddress pc;
        std::uint32_t value;
    };
    std::deque<Hit> hits;
    int resumes = 0;
    int armings = 0;

    bool ReadMemory(PsxAddress address, std::uint32_t count, std::uint8_t* buffer) override {
        for (std::uint32_t i = 0; i < count; ++i) buffer[i] = Byte(address + i);
        return true;
    }
    bool WriteMemory(PsxAddress, std::uint32_t, const std::uint8_t*) override { return true; }
    bool Halt() override { return true; }
    bool Resume() override {
        ++resumes;
        return true;
    }
    std::int64_t QueryStatus() override { return kStatusInGame; }
    bool GetRegisters(std::array<std::uint32_t, kTransferredRegisters>&) override { return true; }
    bool SetRegister(int, std::uint32_t) override { return true; }
    bool SetBreakpoint(PsxAddress, std::uint32_t, std::uint32_t, std::uint32_t) override {
        ++armings;
        return true;
    }
    bool BreakSignalled() override { return !hits.empty(); }
    bool AcknowledgeBreak(std::uint32_t& breakPc) override {
        const Hit hit = hits.front();
        hits.pop_front();
        cell_ = hit.value;
        breakPc = hit.pc;
        return hit.pc != kNoPc;
    }
    std::string LastError() const override { return {}; }

  private:
    std::uint8_t Byte(PsxAddress address) const {
        if (address >= kCell && address < kCell + 4) return cell_ >> (8 * (address - kCell)) & 0xFF;
        static constexpr std::uint32_t kStoreWord = 0xAC820000;  // sw v0, 0(a0)
        static constexpr std::uint32_t kAddWord = 0x24020001;    // addiu v0, zero, 1
        return (address >= kNoStoreFrom ? kAddWord : kStoreWord) >> (8 * (address & 3)) & 0xFF;
    }
    std::uint32_t cell_ = 7;
};

struct WatchOnPlayback : ::testing::Test {
    AbsentPortIo noCard;
    ManualClock clock;
    CLink link{noCard, clock};
    PlaybackTarget target;

    WatchOnPlayback() { link.SetRemote(&target); }
};

TEST_F(WatchOnPlayback, OneLinePerInstructionInTheOrderFirstSeen) {
    AccessWatch watch(link, kCell, 4, AccessKind::Writes);
    ASSERT_TRUE(watch.Start());
    target.hits = {{0x80010020, 8}, {0x80010010, 9}, {0x80010020, 10}, {0x80010020, 11}};
    EXPECT_EQ(watch.Poll(), 4);

    const auto& lines = watch.list().lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].pc, 0x80010020u);
    EXPECT_EQ(lines[0].count, 3u);
    EXPECT_EQ(lines[0].before, 10u) << "the values around its last store";
    EXPECT_EQ(lines[0].after, 11u);
    EXPECT_EQ(lines[1].pc, 0x80010010u);
    EXPECT_EQ(lines[1].count, 1u);
    EXPECT_EQ(lines[1].before, 8u);
    EXPECT_EQ(lines[1].after, 9u);
    EXPECT_EQ(lines[0].instruction.rfind("sw ", 0), 0u) << lines[0].instruction;
    EXPECT_EQ(target.resumes, 5) << "let go at the start and after every hit";
}

// Lost on the way, or reported at an instruction that stores nothing.
TEST_F(WatchOnPlayback, AHitWithoutItsAddressIsNoLineAndTheGamePlaysOn) {
    AccessWatch watch(link, kCell, 4, AccessKind::Writes);
    ASSERT_TRUE(watch.Start());
    target.hits = {{kNoPc, 8}, {kNoStoreFrom, 9}, {0x80010020, 10}};
    EXPECT_EQ(watch.Poll(), 1);
    ASSERT_EQ(watch.list().lines().size(), 1u);
    EXPECT_EQ(watch.list().lines()[0].count, 1u);
    EXPECT_EQ(watch.list().lines()[0].before, 9u) << "the cell as the hit before left it";
    EXPECT_EQ(target.resumes, 4) << "let go after each hit, lost or not";
    EXPECT_EQ(target.armings, 1) << "a stub's watchpoint stays armed through its hits";
}

TEST_F(WatchOnPlayback, APollTakesAtMostItsShareOfHits) {
    AccessWatch watch(link, kCell, 4, AccessKind::Writes);
    ASSERT_TRUE(watch.Start());
    target.hits.assign(AccessWatch::kMaxHitsPerPoll + 1, {0x80010020, 1});
    EXPECT_EQ(watch.Poll(), AccessWatch::kMaxHitsPerPoll);
    EXPECT_EQ(watch.Poll(), 1) << "the rest on the next tick";
}

TEST_F(WatchOnPlayback, StopTakesTheHitThatWaitsAndDisarms) {
    AccessWatch watch(link, kCell, 4, AccessKind::Writes);
    ASSERT_TRUE(watch.Start());
    target.hits = {{0x80010020, 8}};
    watch.Stop();
    EXPECT_FALSE(watch.watching());
    EXPECT_EQ(watch.list().hits(), 1u);
    EXPECT_EQ(watch.Poll(), 0) << "a stopped watch takes nothing";
}

}  // namespace
}  // namespace tavik
