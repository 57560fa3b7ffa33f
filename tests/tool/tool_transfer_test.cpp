// tavik-tool download and upload: raw files byte for byte against the console,
// the window's refusals as one line on stderr with no port traffic, and no
// file written when anything fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "link/check_in_game.h"
#include "support/link_script.h"
#include "support/raw_file.h"
#include "support/scripted_port.h"
#include "support/temp_dir.h"
#include "tool/hex_dump.h"
#include "tool/run_tool.h"
#include "tool/tool_in_process.h"
#include "transfer/memory_transfer.h"

namespace tavik::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Exercises download and upload in three ways. In process against the simulated console, the files
// must match its memory byte for byte. Called directly over a scripted port, refusals and usage
// errors must send nothing and write no file. Run as the built program, each call gets its own
// console. Refusals give one stderr line and exit 1, usage errors exit 2, and a failure never
// leaves a new or changed file. kFreeRam is the RAM that uploads go to.
constexpr PsxAddress kFreeRam = 0x80190000;  // above the demo game, never written by it

// Byte i is the low 8 bits of i * seed + i / 256, plus 0x0A when i is a multiple of 5. With seed
// 7, i = 0 gives 0x0A, i = 1 gives 0x07 and i = 5 gives 35 + 10 = 0x2D. The i >> 8 term keeps each
// 256-byte block from repeating the one before, and each seed gives other content.
Bytes Pattern(std::size_t size, unsigned seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * seed + (i >> 8) + (i % 5 == 0 ? 0x0A : 0));
    return bytes;
}

// Each test gets a fresh in-process console and temp directory. RunFor(500) runs first so that a
// game is present before any command.
struct ToolTransfer : ::testing::Test {
    TempDir dir;
    ToolOnConsole tool;

    ToolTransfer() { tool.console.RunFor(500); }  // the game has started

    // Reads size bytes straight from the console's memory, not through the tool, as the reference
    // for the files. When Span gives null for a range, the result is empty, so any comparison with
    // real content fails.
    Bytes Console(PsxAddress address, std::size_t size) {
        const std::uint8_t* at =
            tool.console.Memory().Span(address, static_cast<std::uint32_t>(size));
        return at == nullptr ? Bytes{} : Bytes(at, at + size);
    }
};

TEST_F(ToolTransfer, DownloadWritesTheRangeByteForByte) {
    // Puts a varied pattern straight into the Scratch Pad so that its download is compared against
    // bytes that are not all alike. The temporary from Pattern lives to the end of this statement.
    std::copy_n(Pattern(0x400, 7).begin(), 0x400, tool.console.Memory().Span(0x1F800000, 0x400));
    struct Case {
        const char* start;
        const char* end;
        PsxAddress first;
        std::size_t size;
    };
    // The end address is inclusive, so size = end - start + 1: 0x1F8003FF - 0x1F800000 + 1 =
    // 0x400, and 0x801FFFFF - 0x80000000 + 1 = 0x200000. The start may carry 0x and may use either
    // letter case.
    const Case cases[] = {
        {"1F800000", "1F8003FF", 0x1F800000, 0x400},  // the Scratch Pad
        {"0x80000000", "801FFFFF", 0x80000000, 0x200000},
        {"bfc00000", "BFC000FF", 0xBFC00000, 0x100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // Every case writes the same path, so each download replaces the file from the case
        // before.
        const std::string path = dir.File("out.bin");
        const ToolRun run = tool.Run({"download", c.start, c.end, path});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
        const Bytes file = RawFileBytes(path);
        ASSERT_EQ(file.size(), c.size);
        EXPECT_TRUE(file == Console(c.first, c.size)) << "the file is not the console's memory";
        EXPECT_TRUE(tool.console.GameRunning());  // the tool lets the game run on
    }
}

TEST_F(ToolTransfer, UploadWritesTheFileByteForByte) {
    struct Case {
        const char* start;
        PsxAddress seenAt;
        std::size_t size;
    };
    // The A0191000 upload is read back at 80191000, so both addresses must reach the same RAM
    // bytes.
    const Case cases[] = {
        {"1F800000", 0x1F800000, 0x400},  // all of the Scratch Pad
        {"80190000", kFreeRam, 0x1000},
        {"A0191000", 0x80191000, 0x20},
    };
    // seed += 2 gives the three cases seeds 5, 7 and 9, so each file differs from the one before.
    unsigned seed = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        const Bytes content = Pattern(c.size, seed += 2);
        const std::string path = dir.File("in.bin");
        WriteRawFile(path, content);
        const ToolRun run = tool.Run({"upload", path, c.start});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(Console(c.seenAt, c.size) == content) << "the console does not hold the file";
        EXPECT_TRUE(tool.console.GameRunning());
    }
}

// A console halted before the commands must still be halted after both of them. The 16 bytes
// downloaded from 1F800000 must then sit at 1F800010.
TEST_F(ToolTransfer, AHeldConsoleStaysHeld) {
    ASSERT_EQ(tool.Run({"halt"}).status, 0);  // as -e "halt" -e ... does
    const std::string path = dir.File("pad.bin");
    ASSERT_EQ(tool.Run({"download", "1F800000", "1F80000F", path}).status, 0);
    ASSERT_EQ(tool.Run({"upload", path, "1F800010"}).status, 0);
    EXPECT_FALSE(tool.console.GameRunning());
    EXPECT_EQ(Console(0x1F800010, 16), RawFileBytes(path));
}

// With no game, both commands refuse with kNotInGame. RAM at kFreeRam is unchanged, and the folder
// holds only in.bin, so the download did not create out.bin.
TEST_F(ToolTransfer, WithoutAGameNothingIsWritten) {
    tool.console.SetGamePresent(false);
    const std::string in = dir.File("in.bin");
    WriteRawFile(in, Bytes(16, 0xAB));
    const Bytes before = Console(kFreeRam, 16);
    const ToolRun down = tool.Run({"download", "80190000", "8019000F", dir.File("out.bin")});
    const ToolRun up = tool.Run({"upload", in, "80190000"});
    for (const ToolRun& run : {down, up}) {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, std::string("tavik-tool: ") + kNotInGame + "\n");
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(Console(kFreeRam, 16), before);
    EXPECT_EQ(FolderEntries(dir.path), std::vector<std::string>{"in.bin"});
}

// The commands against a card that is never allowed to see a byte, or one
// that answers the status and then fails.
struct ToolTransferOnCard : ::testing::Test {
    TempDir dir;
    ScriptedPort port;
    ManualClock clock{0, 1};
    // link talks to the scripted port and the manual clock. Both are declared before link, so they
    // are built first and outlive it.
    CLink link{port, clock};

    // Calls the command's run function directly, found by the first entry. The remaining entries
    // are its arguments, and the stdout and stderr it writes to ToolEnv are captured as strings.
    ToolRun Run(const std::vector<std::string>& commandAndArgs) {
        std::ostringstream out;
        std::ostringstream err;
        tool::ToolEnv env{out, err, &link, nullptr};
        const tool::ToolCommand* command = tool::FindCommand(commandAndArgs.at(0));
        EXPECT_NE(command, nullptr);
        ToolRun run;
        run.status =
            command->run(env, tool::ToolArgs(commandAndArgs.data() + 1, commandAndArgs.size() - 1));
        run.out = out.str();
        run.err = err.str();
        return run;
    }
};

// Every case must be refused from its arguments and files alone: nothing is written to the port
// and no data is read.
TEST_F(ToolTransferOnCard, RefusalsSendNothingAndWriteNothing) {
    const std::string existing = dir.File("existing.bin");
    const Bytes old{'o', 'l', 'd'};
    WriteRawFile(existing, old);
    const std::string tooLong = dir.File("long.bin");
    WriteRawFile(tooLong, Bytes(0x401, 0));
    const std::string missing = dir.File("missing.bin");
    struct Case {
        std::vector<std::string> args;
        std::string text;
    };
    // 801FFF00..80200000 ends one byte past 801FFFFF. The 0x401-byte file is one byte more than
    // the 0x400 Scratch Pad. The 3-byte file at 801FFFFE would end at 80200000, one byte past RAM.
    // BFC00000 is refused as an upload start even though it can be downloaded.
    const Case cases[] = {
        {{"download", "80000010", "8000000F", existing}, kTransferEndBelowStart},
        {{"download", "801FFF00", "80200000", existing}, kTransferRangeOutside},
        {{"download", "1F07FFFF", "1F800000", dir.File("new.bin")}, kTransferRangeOutside},
        {{"upload", existing, "BFC00000"}, kTransferStartNotWritable},
        {{"upload", existing, "1F000000"}, kTransferStartNotWritable},
        {{"upload", tooLong, "1F800000"}, kTransferFileTooLong},
        {{"upload", existing, "801FFFFE"}, kTransferFileTooLong},
        {{"upload", missing, "80010000"}, std::string(kTransferFileNotFound) + ": " + missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[2]);
        const ToolRun run = Run(c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "tavik-tool: " + c.text + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(port.written().empty()) << port.written().size() << " bytes sent";
        EXPECT_EQ(port.dataReads(), 0u);
    }
    EXPECT_EQ(RawFileBytes(existing), old);
    // existing keeps its old bytes, and new.bin was never created.
    EXPECT_EQ(FolderEntries(dir.path), (std::vector<std::string>{"existing.bin", "long.bin"}));
}

// Each entry is a usage error: a missing or extra argument, a letter O or a * inside an address,
// nine hex digits, or "start" where an address belongs. Each must exit 2 with one stderr line that
// carries the usage text, and must send nothing.
TEST_F(ToolTransferOnCard, UsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {"download", "80000000", "8000000F"},
        {"download", "80O00000", "8000000F", dir.File("a.bin")},
        {"download", "8001*0000", "8001000F", dir.File("a.bin")},
        {"download", "123456789", "8000000F", dir.File("a.bin")},
        {"upload", dir.File("a.bin")},
        {"upload", dir.File("a.bin"), "80000000", "extra"},
        {"upload", dir.File("a.bin"), "start"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[1]);
        const ToolRun run = Run(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind("tavik-tool: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("(usage: tavik-tool "), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
        EXPECT_TRUE(port.written().empty());
    }
    // The usage errors did not create a.bin either.
    EXPECT_TRUE(FolderEntries(dir.path).empty());
}

TEST_F(ToolTransferOnCard, AFailedReadLeavesTheFilesAsTheyWere) {
    const std::string existing = dir.File("existing.bin");
    const Bytes old{'o', 'l', 'd'};
    WriteRawFile(existing, old);
    // Runs once on a file that exists and once on one that does not. Leftover scripted replies are
    // drained after each run, so the second run starts from an empty script.
    for (const std::string& path : {existing, dir.File("new.bin")}) {
        SCOPED_TRACE(path);
        port.replyOpening();
        port.replyWord(0x00000005);  // in a game
        const Bytes data(16, 0x42);
        port.reply({0x64, 0x6F});
        // Sixteen 0x42 bytes add up to 0x420, whose low byte is 0x20, but the reply claims 0x00,
        // so the read fails.
        port.reply(ReadMemoryReplies(data, 0x00));  // the sum is 0x20
        const ToolRun run = Run({"download", "80010000", "8001000F", path});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, std::string("tavik-tool: ") + kCommunicationProblems +
                               " (no answer from the console at port 0x310)\n");
        while (port.pendingReplies() > 0) link.ReceiveByte();
    }
    EXPECT_EQ(RawFileBytes(existing), old);
    EXPECT_EQ(FolderEntries(dir.path), std::vector<std::string>{"existing.bin"});
}

TEST_F(ToolTransferOnCard, AFileThatCannotBeWrittenIsNamed) {
    const std::string plain = dir.File("plain");
    WriteRawFile(plain, {1});
    const std::string path = plain + "/out.bin";  // below a plain file: never creatable
    port.replyOpening();
    port.replyWord(0x00000005);
    const Bytes data{0x10, 0x20};
    port.reply({0x64, 0x6F});
    // This reply carries the correct Sum8, so the read succeeds and only writing the file fails.
    port.reply(ReadMemoryReplies(data, Sum8(data)));
    port.replyOpening();  // the Resume that lets the game run on
    const ToolRun run = Run({"download", "80010000", "80010001", path});
    EXPECT_EQ(run.status, 1);
    // The error names the path together with the system's reason, "Not a directory".
    EXPECT_EQ(run.err, "tavik-tool: cannot write " + path + ": Not a directory\n");
    EXPECT_EQ(FolderEntries(dir.path), std::vector<std::string>{"plain"});
    // The console was asked, so it is let go again.
    const Bytes resume = CommandOpening(0x0D);
    ASSERT_GE(port.written().size(), resume.size());
    // The bytes written must end with the Resume's opening, so nothing is sent after it.
    EXPECT_TRUE(std::equal(resume.begin(), resume.end(), port.written().end() - 3));
}

// As a script runs the program: each call starts its own console, which
// stands still but for --run, so two calls see the same memory.
struct ToolTransferProgram : ::testing::Test {
    TempDir dir;
    // Runs the built program as a new process with the temp directory.
    ToolRun Tool(const std::vector<std::string>& args) { return RunTool(TAVIK_TOOL, args, dir); }
};

// 8001FFFF - 80000000 + 1 = 0x20000 bytes, and read takes its length 20000 as hex. Both files
// therefore cover the same range and must be equal, since the console stands still between calls.
TEST_F(ToolTransferProgram, DownloadGivesTheBytesReadGives) {
    const ToolRun down = Tool({"download", "80000000", "8001FFFF", dir.File("down.bin")});
    ASSERT_EQ(down.status, 0) << down.err;
    EXPECT_EQ(down.err, "");
    const ToolRun read = Tool({"read", "80000000", "20000", "--out", dir.File("read.bin")});
    ASSERT_EQ(read.status, 0) << read.err;
    const Bytes file = RawFileBytes(dir.File("down.bin"));
    ASSERT_EQ(file.size(), 0x20000u);
    EXPECT_TRUE(file == RawFileBytes(dir.File("read.bin")));
}

TEST_F(ToolTransferProgram, UploadedBytesReadBack) {
    const Bytes content = Pattern(0x123, 11);
    const std::string path = dir.File("in.bin");
    WriteRawFile(path, content);
    // Both commands run in one process through -e, so read sees the upload. The path is quoted for
    // the script's word split. read's 123 is hex and matches Pattern's 0x123 bytes, which are
    // parsed back from the hex dump on stdout.
    const ToolRun run = Tool({"-e", "upload '" + path + "' 80190000", "-e", "read 80190000 123"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(BytesOfHexDump(run.out, 0x80190000), content);
}

// 1F800400 is one byte past the Scratch Pad's last byte, 1F8003FF, so the 0x401-byte range is
// refused and out.bin is never created.
TEST_F(ToolTransferProgram, ARefusalIsOneLineAndExitOne) {
    const std::string path = dir.File("out.bin");
    const ToolRun run = Tool({"download", "1F800000", "1F800400", path});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, std::string("tavik-tool: ") + kTransferRangeOutside + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace tavik::test
