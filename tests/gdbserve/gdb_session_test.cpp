// The server while the game runs: stops at the debugger's points, steps,
// Ctrl-C, damaged packets, and the ways a debugger leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server_fixture.h"
#include "sim/game/demo_game_symbols.h"

namespace tavik::gdbserve::test {
namespace {

using sim::demo_game::kLives;
using sim::demo_game::kTimer;
using sim::demo_game::kUpdateGame;

constexpr std::uint32_t kLongEnough = 2000;  // console ms; a life goes within a second of TIME 1

class GdbSessionTest : public GdbServerTest {
  protected:
    void SetUp() override { Attach(); }

    // "c": no reply until the game stops.
    void Resume() {
        wire->SendPacket("c");
        server.Poll();
        EXPECT_EQ(wire->Take(), "+") << "c is answered by the stop alone";
    }

    // The address a load or store at `pc` is about to reach, from the registers now.
    std::uint32_t AccessAddress(std::uint32_t pc) {
        const std::uint32_t instr = WordAt(pc);
        const auto offset = static_cast<std::int16_t>(instr & 0xFFFF);
        return machine().Register(static_cast<int>((instr >> 21) & 31)) +
               static_cast<std::uint32_t>(offset);
    }

    // Frames keep coming while the game runs.
    bool GamePlays() {
        const std::uint32_t frames = machine().Frames();
        clock.advance(100);
        server.Poll();
        console.Advance();
        return machine().Frames() > frames;
    }
};

TEST_F(GdbSessionTest, BreakpointStopsTheGameBeforeItsInstruction) {
    ASSERT_EQ(Ask(PointRequest("Z0", kUpdateGame.address, 4)), "OK");
    Resume();
    const auto stop = RunUntilStop(1000);
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->substr(0, 12), "T05swbreak:;");
    EXPECT_EQ(ReportedPc(*stop), kUpdateGame.address);
    EXPECT_EQ(machine().Pc(), kUpdateGame.address);
    const std::uint32_t frames = machine().Frames();
    EXPECT_FALSE(GamePlays()) << "held at the hit";

    // Continuing runs the instruction stopped at and stops there again, a frame on.
    Resume();
    const auto again = RunUntilStop(1000);
    ASSERT_TRUE(again);
    EXPECT_EQ(ReportedPc(*again), kUpdateGame.address);
    EXPECT_EQ(machine().Frames(), frames + 1);

    // A hardware breakpoint stops the same way and says so.
    ASSERT_EQ(Ask(PointRequest("z0", kUpdateGame.address, 4)), "OK");
    ASSERT_EQ(Ask(PointRequest("Z1", kUpdateGame.address, 4)), "OK");
    Resume();
    const auto hardware = RunUntilStop(1000);
    ASSERT_TRUE(hardware);
    EXPECT_EQ(hardware->substr(0, 12), "T05hwbreak:;");

    ASSERT_EQ(Ask(PointRequest("z1", kUpdateGame.address, 4)), "OK");
    Resume();
    EXPECT_FALSE(RunUntilStop(200)) << "no point left";
}

struct WatchCase {
    const char* type;
    const char* reason;
    bool write;  // the access that stops it
};

class WatchOnLivesTest : public GdbSessionTest, public ::testing::WithParamInterface<WatchCase> {};

// The stop comes before the access, at the loading or storing instruction;
// a step then makes the access, as gdb expects of a MIPS target.
TEST_P(WatchOnLivesTest, StopsAtTheAccessingInstruction) {
    const WatchCase& watch = GetParam();
    // The round timer at its last second: the next life goes soon.
    ASSERT_EQ(Ask(Cat("M", HexNumber(kTimer.address), ",2:0100")), "OK");
    ASSERT_EQ(Ask(PointRequest(watch.type, kLives.address, 1)), "OK");
    Resume();
    const auto stop = RunUntilStop(kLongEnough);
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->substr(0, 3), "T05");
    EXPECT_NE(stop->find(Cat(watch.reason, HexNumber(kLives.address), ";")), std::string::npos)
        << *stop;
    const std::uint32_t pc = machine().Pc();
    EXPECT_EQ(ReportedPc(*stop), pc);
    EXPECT_EQ(AccessAddress(pc), kLives.address);
    const std::uint32_t opcode = WordAt(pc) >> 26;
    EXPECT_EQ(opcode, watch.write ? 0x28u : 0x24u) << "sb or lbu";

    const std::uint8_t before = ByteAt(kLives.address);
    ASSERT_EQ(Ask(PointRequest(Cat("z", watch.type + 1), kLives.address, 1)), "OK");
    EXPECT_EQ(ReportedPc(Ask("s")), pc + 4);
    if (watch.write) {
        EXPECT_EQ(ByteAt(kLives.address), before - 1) << "the store was still to come";
    }
}

INSTANTIATE_TEST_SUITE_P(Watches, WatchOnLivesTest,
                         ::testing::Values(WatchCase{"Z2", "watch:", true},
                                           WatchCase{"Z3", "rwatch:", false},
                                           WatchCase{"Z4", "awatch:", false}),
                         [](const auto& info) { return std::string(info.param.type); });

TEST_F(GdbSessionTest, StepRunsOneInstructionAndABranchWithItsDelaySlot) {
    ASSERT_EQ(Ask(PointRequest("Z0", kUpdateGame.address, 4)), "OK");
    Resume();
    ASSERT_TRUE(RunUntilStop(1000));
    ASSERT_EQ(Ask(PointRequest("z0", kUpdateGame.address, 4)), "OK");
    EXPECT_EQ(Ask("s").substr(0, 3), "T05");
    EXPECT_EQ(machine().Pc(), kUpdateGame.address + 4);

    // The first branch of the routine: a step lands past its delay slot.
    std::uint32_t branch = kUpdateGame.address;
    for (;; branch += 4) {
        const std::uint32_t opcode = WordAt(branch) >> 26;
        if (opcode >= 0x04 && opcode <= 0x07) break;
        ASSERT_LT(branch, kUpdateGame.address + kUpdateGame.size);
    }
    ASSERT_EQ(Ask(PointRequest("Z0", branch, 4)), "OK");
    Resume();
    ASSERT_TRUE(RunUntilStop(1000));
    ASSERT_EQ(machine().Pc(), branch);
    ASSERT_EQ(Ask(PointRequest("z0", branch, 4)), "OK");
    const std::string stepped = Ask("s");
    const auto offset = static_cast<std::int16_t>(WordAt(branch) & 0xFFFF);
    const std::uint32_t target = branch + 4 + static_cast<std::uint32_t>(offset * 4);
    EXPECT_TRUE(machine().Pc() == branch + 8 || machine().Pc() == target)
        << std::hex << machine().Pc();
    EXPECT_FALSE(machine().InDelaySlot());
    EXPECT_EQ(ReportedPc(stepped), machine().Pc());
}

TEST_F(GdbSessionTest, CtrlCStopsTheRunningGame) {
    Resume();
    EXPECT_TRUE(GamePlays());
    wire->Send("\x03");
    server.Poll();
    const auto packets = Packets(wire->Take());
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].substr(0, 3), "T02");
    EXPECT_EQ(ReportedPc(packets[0]), machine().Pc());
    EXPECT_FALSE(GamePlays());
    wire->Send("\x03");
    server.Poll();
    EXPECT_EQ(wire->Take(), "") << "stopped already: nothing to say";
}

TEST_F(GdbSessionTest, DamagedRequestIsRefusedAndItsResendAnswered) {
    wire->Send("$m80011050,1#00");
    server.Poll();
    EXPECT_EQ(wire->Take(), "-");
    EXPECT_EQ(Ask("m80011050,1"), "03");
}

TEST_F(GdbSessionTest, NoAckModeStopsAcknowledging) {
    EXPECT_EQ(Ask("QStartNoAckMode"), "OK");
    wire->autoAck = false;
    wire->SendPacket("m80011050,1");
    server.Poll();
    EXPECT_EQ(wire->Take(), FramePacket("03"));
}

// However the debugger leaves, its points go and the game plays on.
TEST_F(GdbSessionTest, DebuggerHangingUpMidRequestLetsTheGameGo) {
    ASSERT_EQ(Ask(PointRequest("Z0", kUpdateGame.address, 4)), "OK");
    wire->Send("$m8001");
    wire->closed = true;
    server.Poll();  // the half packet
    server.Poll();  // the hang-up
    EXPECT_FALSE(server.DebuggerAttached());
    EXPECT_EQ(server.TakeSessionEnd(), GdbSession::End::Dropped);
    EXPECT_TRUE(console.GameRunning());
    EXPECT_TRUE(GamePlays()) << "past UpdateGame: the breakpoint went with the debugger";

    // The server listens again: the next debugger is answered.
    Attach();
    EXPECT_TRUE(server.DebuggerAttached());
    EXPECT_EQ(Ask("?").substr(0, 3), "T05");
}

TEST_F(GdbSessionTest, DebuggerHangingUpWhileTheGameRunsLetsItGo) {
    // The game reads lives every frame.
    ASSERT_EQ(Ask(PointRequest("Z3", kLives.address, 1)), "OK");
    Resume();
    wire->closed = true;
    server.Poll();
    EXPECT_EQ(server.TakeSessionEnd(), GdbSession::End::Dropped);
    EXPECT_TRUE(GamePlays()) << "the watch went with the debugger";
}

TEST_F(GdbSessionTest, DetachAndKillEndTheSessionAndLetTheGameGo) {
    struct Leave {
        const char* request;
        const char* bytes;  // what the server sends back
        GdbSession::End end;
    };
    for (const Leave& leave : {Leave{"D", "+$OK#9a", GdbSession::End::Detached},
                               Leave{"k", "+", GdbSession::End::Killed},
                               Leave{"vKill;1", "+$OK#9a", GdbSession::End::Killed}}) {
        if (!server.DebuggerAttached()) Attach();
        ASSERT_EQ(Ask(PointRequest("Z0", kUpdateGame.address, 4)), "OK");
        wire->SendPacket(leave.request);
        server.Poll();
        EXPECT_EQ(wire->Take(), leave.bytes) << leave.request;
        EXPECT_TRUE(wire->streamGone) << leave.request;
        EXPECT_EQ(server.TakeSessionEnd(), leave.end) << leave.request;
        EXPECT_TRUE(GamePlays()) << leave.request;
    }
}

TEST_F(GdbSessionTest, ASecondDebuggerIsTurnedAway) {
    auto second = std::make_shared<Wire>();
    waiting->push_back(second);
    server.Poll();
    EXPECT_TRUE(second->streamGone);
    EXPECT_EQ(Ask("m80011050,1"), "03");
}

// The next debugger connects as the last one hangs up, before the server
// has read the hang-up: it is the next one, not a second one.
TEST_F(GdbSessionTest, TheNextDebuggerIsAnsweredThoughTheLastOneJustLeft) {
    auto next = std::make_shared<Wire>();
    next->leaving = wire;
    waiting->push_back(next);
    next->SendPacket("m80011050,1");
    server.Poll();
    EXPECT_FALSE(next->streamGone) << "turned away";
    EXPECT_EQ(server.TakeSessionEnd(), GdbSession::End::Dropped);
    server.Poll();
    EXPECT_TRUE(server.DebuggerAttached());
    EXPECT_EQ(Packets(next->Take()), std::vector<std::string>{"03"});
}

}  // namespace
}  // namespace tavik::gdbserve::test
