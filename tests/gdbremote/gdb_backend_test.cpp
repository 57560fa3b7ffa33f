// The cartridge's command set through CLink to a debugger stub, as packets.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "debug/break_waiter.h"
#include "debug/run_control.h"
#include "gdbremote/gdb_backend.h"
#include "gdbremote/stub_shell.h"
#include "link/check_in_game.h"
#include "link/link.h"
#include "link/port_backend_x86.h"
#include "protocol/cartridge_protocol.h"
#include "support/fake_gdb_stub.h"
#include "support/fake_shell.h"

namespace tavik {
namespace {

using test::FakeGdbStub;

constexpr std::uint32_t kRamBase = 0x00400000;

class GdbBackendTest : public ::testing::Test {
  protected:
    // Opens the backend on the stub as it is set up by then.
    bool Open(std::uint32_t ramBase = kRamBase, int replyLimitMs = GdbBackend::kReplyLimitMs) {
        std::string error;
        backend = GdbBackend::Open(std::make_unique<test::StubLine>(stub), AddressMapping(ramBase),
                                   error, replyLimitMs, &clock);
        openError = error;
        if (backend) link.SetRemote(backend.get());
        return backend != nullptr;
    }
    // A stub as new, for the next case of a table (the backend on the old one goes first).
    void NewStub() {
        link.SetRemote(nullptr);
        backend.reset();
        stub = FakeGdbStub{};
    }
    int Count(char letter) const {
        int n = 0;
        for (const auto& r : stub.requests) n += !r.empty() && r[0] == letter;
        return n;
    }
    // The code table with one code, 80011050 <- 0x0063; the number of times
    // the stub has been given it since.
    void WriteOneCode() {
        const std::vector<std::uint8_t> table{0x50, 0x10, 0x01, 0x80, 0x63, 0x00, 0x00, 0x00,
                                              0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
        ASSERT_TRUE(link.WriteMemory(kCodeTableAddress, static_cast<std::uint32_t>(table.size()),
                                     table.data()));
    }
    long CodeWrites() const {
        return std::count(stub.requests.begin(), stub.requests.end(), "M411050,2:6300");
    }

    FakeGdbStub stub;
    AbsentPortIo noCard;
    ManualClock clock;
    CLink link{noCard, clock};
    std::unique_ptr<GdbBackend> backend;
    std::string openError;
};

TEST_F(GdbBackendTest, NegotiatesThePacketSize) {
    stub.features = "PacketSize=100;qXfer:features:read+";
    ASSERT_TRUE(Open());
    EXPECT_EQ(backend->packetSize(), 0x100u);
    EXPECT_EQ(stub.requests.front().rfind("qSupported", 0), 0u);
    // Every read fits the stub's packets: (0x100 - room for the request) / 2 bytes each.
    std::vector<std::uint8_t> bytes(1000);
    ASSERT_TRUE(link.ReadMemory(0x80000000, 1000, bytes.data()));
    for (const auto& r : stub.requests)
        if (r[0] == 'm') {
            EXPECT_LE(std::stoul(r.substr(r.find(',') + 1), nullptr, 16), 0x70u) << r;
        }
}

TEST_F(GdbBackendTest, RefusesAPeerThatIsNoStub) {
    stub.stopStatus = "hello";
    EXPECT_FALSE(Open());
    EXPECT_NE(openError.find("\"?\""), std::string::npos) << openError;
}

TEST_F(GdbBackendTest, TakesAStopReplyNobodyAskedForAsNoAnswer) {
    // qemu-system's stub may send one as the connection opens, before or
    // after the backend first empties its input: whichever request it comes
    // in front of, every request still gets its own answer.
    for (int at : {0, 1, 2}) {
        NewStub();
        stub.features = "PacketSize=100";
        stub.strayStopAt = at;
        stub.Poke(kRamBase + 0x10, 0x5A);
        ASSERT_TRUE(Open()) << "stray before request " << at << ": " << openError;
        EXPECT_EQ(backend->packetSize(), 0x100u) << at;
        for (int read = 0; read < 2; ++read) {
            std::uint8_t byte = 0;
            ASSERT_TRUE(link.ReadMemory(0x80000010, 1, &byte)) << at << backend->LastError();
            EXPECT_EQ(byte, 0x5A) << at;
        }
    }
}

TEST_F(GdbBackendTest, TheReplyLimitHoldsForTheWholeExchange) {
    // A stub that sends a Ctrl-C byte every 20 ms in place of an answer: no
    // byte starts the wait again, at the connection's start or later.
    constexpr int kLimitMs = 200;
    for (char letter : {'q', 'm'}) {
        NewStub();
        stub.babbleOn = letter;
        const auto start = std::chrono::steady_clock::now();
        if (Open(kRamBase, kLimitMs)) {
            std::uint8_t byte = 0;
            EXPECT_FALSE(link.ReadMemory(0x80000000, 1, &byte));
            EXPECT_NE(backend->LastError().find("stopped answering"), std::string::npos)
                << backend->LastError();
        }
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        EXPECT_EQ(backend == nullptr, letter == 'q');
        EXPECT_LT(took.count(), 3 * kLimitMs) << letter;
    }
}

TEST_F(GdbBackendTest, MapsMainRamToTheStubsBase) {
    ASSERT_TRUE(Open());
    struct Case {
        PsxAddress console;
        std::uint64_t stub;
    } cases[] = {
        {0x80000000, kRamBase},          {0x801FFFFF, kRamBase + 0x1FFFFF},
        {0xA0001000, kRamBase + 0x1000}, {0x00001000, kRamBase + 0x1000},
        {0x1F800010, 0x1F800010},        {0xBFC00100, 0xBFC00100},
    };
    std::uint8_t value = 0x11;
    for (const auto& c : cases) {
        stub.Poke(c.stub, value);
        std::uint8_t back = 0;
        ASSERT_TRUE(link.ReadMemory(c.console, 1, &back)) << std::hex << c.console;
        EXPECT_EQ(back, value) << std::hex << c.console;
        if (IsWritableAddress(c.console)) {
            const std::uint8_t next = static_cast<std::uint8_t>(value + 1);
            ASSERT_TRUE(link.WriteMemory(c.console, 1, &next)) << std::hex << c.console;
            EXPECT_EQ(stub.Peek(c.stub), next) << std::hex << c.console;
        }
        value = static_cast<std::uint8_t>(value + 0x10);
    }
}

TEST_F(GdbBackendTest, ReadsThroughShortRepliesRunsAndResentDamage) {
    stub.shortReads = 3;
    stub.runLengthReplies = true;
    for (std::uint32_t i = 0; i < 16; ++i) stub.Poke(kRamBase + 0x100 + i, i < 8 ? 0xAA : i);
    ASSERT_TRUE(Open());
    stub.corruptReplies = 2;  // the backend answers '-' and the stub sends again
    std::vector<std::uint8_t> bytes(16);
    ASSERT_TRUE(link.ReadMemory(0x80000100, 16, bytes.data())) << backend->LastError();
    for (std::uint32_t i = 0; i < 16; ++i) EXPECT_EQ(bytes[i], i < 8 ? 0xAA : i) << i;
}

TEST_F(GdbBackendTest, SaysWhatTheStubRefused) {
    ASSERT_TRUE(Open());
    stub.refused = {'m'};
    std::uint8_t byte = 0;
    EXPECT_FALSE(link.ReadMemory(0x80000000, 1, &byte));
    EXPECT_EQ(backend->LastError(), "the debugger stub refused to read memory at 00400000 (E01)");

    stub.refused.clear();
    stub.unsupported = {'Z'};
    link.breakOnRead = 1;
    link.breakOnWrite = 0;
    link.breakOnExecute = 0;
    EXPECT_FALSE(link.SetBreakpoint(0x80011050));
    EXPECT_EQ(backend->LastError(), "the debugger stub does not offer read watchpoints (Z3)");
    link.breakOnRead = 0;
    link.breakOnWrite = 1;

    link.dataMask = 0xFFFF00FF;  // not one block of addresses
    EXPECT_FALSE(link.SetBreakpoint(0x80011050));
    EXPECT_NE(backend->LastError().find("FFFF00FF"), std::string::npos);
}

TEST_F(GdbBackendTest, WindowsShowWhatTheStubSaidInPlaceOfTheLinkCardsWords) {
    ASSERT_TRUE(Open());
    stub.refused = {'m'};
    std::uint8_t byte = 0;
    EXPECT_FALSE(link.ReadMemory(0x80000000, 1, &byte));
    test::FakeShell desktop;
    const CommandBackend* remote = nullptr;
    StubShell shell(desktop, [&remote] { return remote; });
    const std::string refused = "the debugger stub refused to read memory at 00400000 (E01)";
    struct Case {
        bool onStub;
        const char* text;
        std::string shown;
    } cases[] = {
        {false, kCommunicationProblems, kCommunicationProblems},  // the link card's own
        {true, kCommunicationProblems, refused},
        {true, kNotInGame, kNotInGame},
    };
    for (const auto& c : cases) {
        remote = c.onStub ? backend.get() : nullptr;
        shell.messageBox(c.text, kMessageTitle, MessageButtons::Ok, MessageIcon::None);
        ASSERT_FALSE(desktop.boxes.empty());
        EXPECT_EQ(desktop.boxes.back().text, c.shown);
        EXPECT_EQ(desktop.boxes.back().title, kMessageTitle);
    }
}

TEST_F(GdbBackendTest, StepsToTheStoreWhenTheStubHasNoWriteWatchpoints) {
    stub.unsupported = {'Z', 'p'};  // no watchpoints, and the pc only with the rest
    stub.regs[FakeGdbStub::kPc] = kRamBase + 0x100;
    stub.onStep = [](FakeGdbStub& s) {
        // The fourth instruction from 00400100 stores to the watched word.
        if (s.regs[FakeGdbStub::kPc] == kRamBase + 0x10C) s.Poke(kRamBase + 0x11050, 0x63);
        s.regs[FakeGdbStub::kPc] += 4;
    };
    ASSERT_TRUE(Open());
    link.breakOnExecute = 0;
    ASSERT_TRUE(link.SetBreakpoint(0x80011050)) << backend->LastError();
    EXPECT_TRUE(backend->steppedWatch());
    ASSERT_TRUE(link.Resume());
    EXPECT_EQ(Count('c'), 0);  // never let loose: it would run past the store
    int looks = 0;
    while (link.PeekByte() != kBreakSignal && ++looks < 100) {
    }
    ASSERT_TRUE(link.AcknowledgeBreak()) << backend->LastError();
    EXPECT_EQ(link.breakPc, 0x8000010Cu);
    EXPECT_EQ(Count('s'), 4);

    // A watch over a whole block would read it at every step.
    link.dataMask = 0xFFFFFF00;
    EXPECT_FALSE(link.SetBreakpoint(0x80011050));
    EXPECT_NE(backend->LastError().find("64 bytes"), std::string::npos) << backend->LastError();
}

TEST_F(GdbBackendTest, TurnsTheCartridgesBreakpointIntoStubPoints) {
    ASSERT_TRUE(Open());
    struct Case {
        int read, write, execute;
        std::uint32_t dataMask;
        std::set<std::string> points;
    } cases[] = {
        {0, 1, 1, 0xFFFFFFFF, {"Z2,411050,1", "Z0,411050,4"}},
        {1, 0, 0, 0xFFFFFFFC, {"Z3,411050,4"}},
        {1, 1, 0, 0xFFFFFF00, {"Z4,411000,100"}},
        {0, 0, 1, 0xFFFFFFFF, {"Z0,411050,4"}},
    };
    for (const auto& c : cases) {
        link.breakOnRead = c.read;
        link.breakOnWrite = c.write;
        link.breakOnExecute = c.execute;
        link.dataMask = c.dataMask;
        ASSERT_TRUE(link.SetBreakpoint(0x80011050)) << backend->LastError();
        EXPECT_EQ(stub.points, c.points);
    }
    link.ClearBreakpoint();
    EXPECT_TRUE(stub.points.empty());
}

// A run to a point the stub will not set is said at once, in the stub's
// words, and the target is not let go: no wait for a hit that cannot come.
TEST_F(GdbBackendTest, ABreakpointTheStubRefusesIsSaidAtOnce) {
    ASSERT_TRUE(Open());
    stub.refused = {'Z'};
    struct NoWait final : BreakWaiter {
        bool WaitForHit(BreakWait&) override {
            ADD_FAILURE() << "waits for a hit the stub never arms";
            return false;
        }
        void WaitFreeRun(BreakWait&) override {}
    } waiter;
    test::FakeShell desktop;
    StubShell shell(desktop, [this] { return backend.get(); });
    link.breakOnWrite = 1;
    RunControl run(link, shell, waiter);
    EXPECT_EQ(run.RunToBreakpoint(0x80011050, false), kNoAddress);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, backend->LastError());
    EXPECT_NE(desktop.boxes[0].text.find("refused"), std::string::npos) << desktop.boxes[0].text;
    EXPECT_EQ(Count('c'), 0) << "the target was let go";
}

TEST_F(GdbBackendTest, AStopIsTheBreakSignal) {
    stub.regs[4] = 0x1234;  // a0
    ASSERT_TRUE(Open());
    link.breakOnExecute = 1;
    link.breakOnWrite = 0;
    ASSERT_TRUE(link.SetBreakpoint(0x80010000));
    ASSERT_TRUE(link.Resume());
    EXPECT_TRUE(stub.running);
    EXPECT_NE(link.PeekByte(), kBreakSignal);

    stub.Stop("T05swbreak:;", kRamBase + 0x10000);
    EXPECT_EQ(link.PeekByte(), kBreakSignal);
    EXPECT_EQ(link.PeekByte(), kBreakSignal);  // until acknowledged
    ASSERT_TRUE(link.AcknowledgeBreak());
    EXPECT_EQ(link.breakPc, 0x80010000u);
    EXPECT_EQ(link.regs[kMipsToBlockIndex[4]], 0x1234u);
    EXPECT_NE(link.PeekByte(), kBreakSignal);
    EXPECT_EQ(stub.interrupts, 0);
}

TEST_F(GdbBackendTest, AnExecutePointWhereTheTargetStandsIsHitAtOnceUnlessItStoppedThere) {
    // A watch stops before its access (stub pc 0040010C, the store); the hit
    // is taken after it, at 00400110. An execute point there is where the
    // next step goes: hit at once, without running round the program again.
    // Stopped by that point itself, the target first steps off it.
    struct Case {
        const char* stop;
        std::uint32_t stopPc;
        int steps;  // "s" sent after the first hit is taken, up to the second
        int runs;   // "c" sent then
    } cases[] = {
        {"T05watch:411050;", kRamBase + 0x10C, 0, 0},
        {"T05swbreak:;", kRamBase + 0x110, 1, 1},
    };
    for (const auto& c : cases) {
        NewStub();
        ASSERT_TRUE(Open());
        link.breakOnExecute = 0;
        link.breakOnWrite = 1;
        ASSERT_TRUE(link.SetBreakpoint(0x80011050));
        ASSERT_TRUE(link.Resume());
        stub.Stop(c.stop, c.stopPc);
        ASSERT_EQ(link.PeekByte(), kBreakSignal) << c.stop;
        ASSERT_TRUE(link.AcknowledgeBreak()) << backend->LastError();
        const int stepsBefore = Count('s');
        const int runsBefore = Count('c');

        link.breakOnExecute = 1;
        link.breakOnWrite = 0;
        ASSERT_TRUE(link.SetBreakpoint(0x80000110));
        ASSERT_TRUE(link.Resume());
        if (c.runs > 0) stub.Stop("T05swbreak:;", kRamBase + 0x110);
        ASSERT_EQ(link.PeekByte(), kBreakSignal) << c.stop;
        ASSERT_TRUE(link.AcknowledgeBreak()) << backend->LastError();
        EXPECT_EQ(link.breakPc, 0x80000110u) << c.stop;
        EXPECT_EQ(Count('s') - stepsBefore, c.steps) << c.stop;
        EXPECT_EQ(Count('c') - runsBefore, c.runs) << c.stop;
    }
}

TEST_F(GdbBackendTest, HoldsTheTargetAsTheCartridgeHoldsTheGame) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(link.Resume());
    // Any command while it runs stops it first with Ctrl-C; our own stop is no hit.
    EXPECT_EQ(link.QueryStatus(false), kStatusInGame);
    EXPECT_EQ(stub.interrupts, 1);
    EXPECT_FALSE(stub.running);
    EXPECT_NE(link.PeekByte(), kBreakSignal);
    // QueryStatus(true) lets it go again.
    EXPECT_EQ(link.QueryStatus(true), kStatusInGame);
    EXPECT_TRUE(stub.running);

    // A hit that beats the Ctrl-C is kept as the hit it is.
    stub.interruptReply = "T05watch:411050;";
    EXPECT_TRUE(link.Halt());
    EXPECT_EQ(link.PeekByte(), kBreakSignal);
}

TEST_F(GdbBackendTest, AnEndedProgramIsNoGame) {
    stub.stopStatus = "W00";
    ASSERT_TRUE(Open());
    EXPECT_EQ(link.QueryStatus(true), kStatusNoGame);
}

TEST_F(GdbBackendTest, SetsRegistersOneByOneOrAllAtOnce) {
    ASSERT_TRUE(Open());
    const int v0 = kMipsToBlockIndex[2];
    ASSERT_TRUE(link.SetRegister(v0, 0xCAFEF00D));
    EXPECT_EQ(stub.regs[2], 0xCAFEF00Du);
    EXPECT_EQ(stub.requests.back(), "P2=0df0feca");

    stub.unsupported = {'P'};
    stub.regs[FakeGdbStub::kPc] = 0x00400100;
    ASSERT_TRUE(link.SetRegister(v0, 7));
    EXPECT_EQ(stub.regs[2], 7u);
    EXPECT_EQ(stub.regs[FakeGdbStub::kPc], 0x00400100u);  // the others written back as they were
    EXPECT_EQ(stub.requests.back()[0], 'G');
    // zero and at are not the PC's to set, as on the cartridge.
    EXPECT_FALSE(link.SetRegister(kMipsToBlockIndex[0], 1));
}

TEST_F(GdbBackendTest, KeepsTheCodeTableAsideAndWritesItsCodes) {
    ASSERT_TRUE(Open());
    // Two entries: 80011050 <- 0x0063 and 8001104C <- 0x2710, then the end.
    const std::vector<std::uint8_t> table{0x50, 0x10, 0x01, 0x80, 0x63, 0x00, 0x00,
                                          0x00, 0x4C, 0x10, 0x01, 0x80, 0x10, 0x27,
                                          0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    ASSERT_TRUE(link.WriteMemory(kCodeTableAddress, static_cast<std::uint32_t>(table.size()),
                                 table.data()));
    EXPECT_EQ(stub.Peek(kRamBase + 0xA00), 0);  // nothing written where the kernel lives
    std::vector<std::uint8_t> back(table.size());
    ASSERT_TRUE(
        link.ReadMemory(kCodeTableAddress, static_cast<std::uint32_t>(back.size()), back.data()));
    EXPECT_EQ(back, table);

    ASSERT_TRUE(link.Resume());
    EXPECT_EQ(stub.Peek(kRamBase + 0x11050), 0x63);
    EXPECT_EQ(stub.Peek(kRamBase + 0x1104C), 0x10);
    EXPECT_EQ(stub.Peek(kRamBase + 0x1104D), 0x27);
}

// Codes hold only while they are written: when the target is let go, and
// again at most every kCodeRefreshMs while it runs and is looked at.
TEST_F(GdbBackendTest, WritesTheCodesAgainWhileTheTargetRunsAndIsLookedAt) {
    ASSERT_TRUE(Open());
    ASSERT_NO_FATAL_FAILURE(WriteOneCode());
    EXPECT_EQ(CodeWrites(), 0);
    ASSERT_TRUE(link.Resume());
    EXPECT_EQ(CodeWrites(), 1);
    struct Look {
        std::uint32_t afterMs;  // since the look before
        long writes;            // the codes written in all by then
    } looks[] = {
        {0, 1},
        {GdbBackend::kCodeRefreshMs - 1, 1},
        {2, 2},  // kCodeRefreshMs + 1 since they were written
        {GdbBackend::kCodeRefreshMs - 1, 2},
        {2, 3},
        {10 * GdbBackend::kCodeRefreshMs, 4},  // once, however long nobody looked
    };
    long before = CodeWrites();
    for (const auto& look : looks) {
        stub.Poke(kRamBase + 0x11050, 0);  // the game's own store over the code
        clock.advance(look.afterMs);
        EXPECT_NE(link.PeekByte(), kBreakSignal) << "our own stop is no hit";
        EXPECT_EQ(CodeWrites(), look.writes) << look.afterMs;
        EXPECT_EQ(stub.Peek(kRamBase + 0x11050), look.writes > before ? 0x63 : 0) << look.afterMs;
        EXPECT_EQ(stub.interrupts, look.writes - 1) << look.afterMs;
        EXPECT_TRUE(stub.running) << "left stopped after writing the codes";
        before = look.writes;
    }
    // A stopped target is not looked at, so not written to.
    ASSERT_TRUE(link.Halt());
    clock.advance(10 * GdbBackend::kCodeRefreshMs);
    EXPECT_NE(link.PeekByte(), kBreakSignal);
    EXPECT_EQ(CodeWrites(), 4);
}

// Each look would wait the reply limit for a stop that never comes.
TEST_F(GdbBackendTest, LeavesTheCodesAloneOnAStubThatIgnoredACtrlC) {
    constexpr int kLimitMs = 100;
    ASSERT_TRUE(Open(kRamBase, kLimitMs));
    ASSERT_NO_FATAL_FAILURE(WriteOneCode());
    ASSERT_TRUE(link.Resume());
    stub.running = false;  // so it answers no Ctrl-C, as qemu-user's stub does
    for (int look = 0; look < 3; ++look) {
        clock.advance(GdbBackend::kCodeRefreshMs + 1);
        EXPECT_NE(link.PeekByte(), kBreakSignal) << look;
        EXPECT_EQ(stub.interrupts, 1) << look;
        EXPECT_EQ(CodeWrites(), 1) << look;
    }
}

TEST_F(GdbBackendTest, ALineThatDiesMidCommandFailsEveryCommandAfter) {
    ASSERT_TRUE(Open());
    stub.closeAfter = 1;
    std::vector<std::uint8_t> bytes(8);
    EXPECT_TRUE(link.ReadMemory(0x80000000, 8, bytes.data()));
    EXPECT_FALSE(link.ReadMemory(0x80000000, 8, bytes.data()));
    EXPECT_NE(backend->LastError().find("closed"), std::string::npos) << backend->LastError();
    EXPECT_EQ(link.QueryStatus(true), -1);
    EXPECT_FALSE(link.Resume());
    EXPECT_NE(link.PeekByte(), kBreakSignal);
}

}  // namespace
}  // namespace tavik
