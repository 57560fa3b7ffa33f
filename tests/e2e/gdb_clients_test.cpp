// Debuggers that misbehave never hold the program: the windows keep taking
// input while a client on the GDB server stops reading its replies.
#include <string>

#include "e2e/support/tavik_test.h"
#include "gdbwire/packet_codec.h"
#include "gdbwire/tcp_stream.h"
#include "sim/game/demo_game_symbols.h"

namespace tavik::e2e {
namespace {

namespace game = sim::demo_game;

using GdbClients = TavikTest;

TEST_F(GdbClients, OneThatStopsReadingNeverFreezesTheWindows) {
    ASSERT_NO_FATAL_FAILURE(StartTavik());
    const XWindow consoleWindow = Wait(kConsoleTitle);

    // Turns acknowledgements off as gdb does, then asks for far more than the
    // sockets between us hold (some 16 MB of replies) and never reads one.
    std::string error;
    auto stuck = TcpStream::Connect("127.0.0.1", console.port(), 5000, error);
    ASSERT_TRUE(stuck) << error;
    ASSERT_TRUE(stuck->Write("+"));
    ASSERT_TRUE(stuck->Write(FramePacket("QStartNoAckMode")));
    std::string answer;
    ASSERT_TRUE(WaitUntil([&] {
        std::uint8_t buffer[256];
        const int got = stuck->Read(buffer, sizeof buffer, 100);
        if (got > 0) answer.append(reinterpret_cast<const char*>(buffer), got);
        return answer.find("$OK#") != std::string::npos;
    })) << "no answer to QStartNoAckMode: "
        << answer;
    ASSERT_TRUE(stuck->Write("+"));
    std::string flood;
    for (int i = 0; i < 4000; ++i) flood += FramePacket("m80000000,800");
    ASSERT_TRUE(stuck->Write(flood));

    // The program answers a person meanwhile: the game goes on in its
    // window, and the launcher opens Code Search.
    const QImage before = Picture(consoleWindow);
    EXPECT_TRUE(WaitRedrawn(consoleWindow, before)) << "the console's picture stands still";
    ClickLauncher(LauncherButton::CodeSearch);
    Wait("Code Search");

    // The server gave the stuck client up and serves the next one.
    const std::uint32_t frames = Cell(game::kFrameCount);
    EXPECT_TRUE(WaitUntil([&] { return Cell(game::kFrameCount) != frames; }))
        << "the game no longer runs";
    ExitTavik();
}

// Each tool call attaches, reads and hangs up; the next one comes at once,
// before the program has seen the last one go, and is served all the same.
TEST_F(GdbClients, ToolCallsInARowAreAllServed) {
    ASSERT_NO_FATAL_FAILURE(StartTavik());
    const std::string read =
        "--target gdb --gdb 127.0.0.1:" + std::to_string(console.port()) + " read 80011050 1";
    for (int call = 0; call < 20; ++call) {
        const std::string output = Tool(read);
        ASSERT_EQ(output.find("tavik-tool:"), std::string::npos)
            << "call " << call << ": " << output;
        ASSERT_NE(output.find("80011050"), std::string::npos) << "call " << call << ": " << output;
    }
    ExitTavik();
}

}  // namespace
}  // namespace tavik::e2e
