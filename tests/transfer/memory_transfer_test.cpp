// Memory transfer to and from raw files: on the simulated console through the
// link, byte for byte both ways; every refusal before a single port byte; a
// failed read or write that leaves the files as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "link/check_in_game.h"
#include "link/link.h"
#include "sim/simulated_console.h"
#include "support/fake_shell.h"
#include "support/link_script.h"
#include "support/raw_file.h"
#include "support/scripted_port.h"
#include "support/temp_dir.h"
#include "transfer/memory_transfer.h"

namespace tavik {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::FolderEntries;
using test::RawFileBytes;
using test::WriteRawFile;

// Transfers into or out of this address cannot be disturbed by the game.
constexpr PsxAddress kFreeRam = 0x80190000;  // above the demo game, never written by it

// Every byte value, and the ones a text codec would touch (line ends, ^Z, NUL,
// bytes that are not UTF-8) over and over.
Bytes RawPattern(std::size_t size) {
    // Carriage return, line feed, ^Z, NUL, and two bytes that are not valid UTF-8 on their own.
    constexpr std::uint8_t kTouchy[] = {0x0D, 0x0A, 0x1A, 0x00, 0xFF, 0x82};
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = i % 3 == 0 ? kTouchy[i / 3 % 6] : static_cast<std::uint8_t>(i * 7);
    return bytes;
}

// The simulated console with a running game, and the hooks of an editor that
// counts its flushes and reloads.
struct TransferOnConsole : ::testing::Test {
    ManualClock clock;
    sim::SimulatedConsole console{clock};
    CLink link{console, clock};
    test::FakeShell shell;
    test::TempDir dir;
    int flushes = 0;
    int reloads = 0;
    // The hooks only count their calls, so each test can check how often a transfer flushed or
    // reloaded.
    TransferCacheHooks hooks{[this] { ++flushes; }, [this] { ++reloads; }};

    // The game runs for 500 ms so that every test starts with a game in progress.
    TransferOnConsole() { console.RunFor(500); }  // the game has started

    // Reads the simulated memory directly, bypassing the link, as the reference the files are
    // compared with.
    Bytes Console(PsxAddress address, std::size_t size) {
        const std::uint8_t* at = console.Memory().Span(address, static_cast<std::uint32_t>(size));
        // A null span means the range is not mapped; this is a test failure, and the function
        // returns an empty vector.
        if (at == nullptr) {
            ADD_FAILURE() << "no memory at " << std::hex << address;
            return {};
        }
        return {at, at + size};
    }
    // Writes directly into simulated memory; the ASSERT only returns from this helper, not from
    // the test.
    void Fill(PsxAddress address, const Bytes& bytes) {
        std::uint8_t* at = console.Memory().Span(address, static_cast<std::uint32_t>(bytes.size()));
        ASSERT_NE(at, nullptr);
        std::copy(bytes.begin(), bytes.end(), at);
    }
};

TEST_F(TransferOnConsole, SaveWritesTheRangeByteForByte) {
    // Seeds the Scratch Pad and free RAM with the pattern, so saves of those ranges carry every
    // byte that could be touched.
    Fill(0x1F800000, RawPattern(0x400));
    Fill(kFreeRam, RawPattern(0x1000));
    struct Case {
        const char* name;
        PsxAddress start;
        PsxAddress end;
    };
    // The end is inclusive, so the file size is end - start + 1 and a one-byte range has start
    // equal to end; the ku and k1 ranges reach the same RAM as k0.
    const Case cases[] = {
        {"the default range: all of main RAM", 0x80000000, 0x801FFFFF},
        {"the Scratch Pad", 0x1F800000, 0x1F8003FF},
        {"one byte at the end of k1", 0xA01FFFFF, 0xA01FFFFF},
        {"the same RAM through ku", 0x00190000, 0x00190FFF},
        {"the BIOS", 0xBFC00000, 0xBFC07FFF},
        {"the cartridge ROM", 0x1F000000, 0x1F0000FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("saved.bin");
        // Every case saves to the same path, so each save replaces the file from the case before.
        ASSERT_EQ(SaveMemoryToFile(link, shell, c.start, c.end, path, hooks), TransferResult::Done);
        const Bytes file = RawFileBytes(path);
        // The subtraction is done in PsxAddress before widening; for all of main RAM, 0x801FFFFF -
        // 0x80000000 + 1 gives 0x200000 bytes.
        ASSERT_EQ(file.size(), std::size_t{c.end - c.start} + 1);
        EXPECT_TRUE(file == Console(c.start, file.size()))
            << "the file is not the console's memory";
    }
    EXPECT_TRUE(shell.boxes.empty());
    // One flush for each of the six saves, and no reload, because a save does not change the
    // console's memory.
    EXPECT_EQ(flushes, 6);
    EXPECT_EQ(reloads, 0);
    // One wait cursor per save, and every begin is matched by an end.
    EXPECT_EQ(shell.waitCursors, 6);
    EXPECT_EQ(shell.waitDepth, 0);
    // The memory editor holds the console: no Resume.
    EXPECT_FALSE(console.GameRunning());
    // Only the saved file is left in the folder; no other file remains from the saves.
    EXPECT_EQ(FolderEntries(dir.path), std::vector<std::string>{"saved.bin"});
}

// The editor's pending edits go to the console before the range is read, so
// the file holds what the editor shows.
TEST_F(TransferOnConsole, SaveFlushesTheEditorsEditsFirst) {
    const Bytes edit{0xDE, 0xAD, 0xBE, 0xEF};
    // The flush hook writes the edit through the link, so the file holds it only if the save
    // flushes before it reads.
    TransferCacheHooks flushing{[&] { link.WriteMemory(kFreeRam + 8, 4, edit.data()); }, {}};
    const std::string path = dir.File("edited.bin");
    ASSERT_EQ(SaveMemoryToFile(link, shell, kFreeRam, kFreeRam + 15, path, flushing),
              TransferResult::Done);
    const Bytes file = RawFileBytes(path);
    ASSERT_EQ(file.size(), 16u);
    // File bytes 8 to 11 correspond to kFreeRam + 8.
    EXPECT_EQ(Bytes(file.begin() + 8, file.begin() + 12), edit);
}

TEST_F(TransferOnConsole, SaveReplacesAnExistingFile) {
    const std::string path = dir.File("old.bin");
    // The old file is longer than the save; afterwards it must hold exactly the 16 new bytes and
    // nothing of the old content.
    WriteRawFile(path, Bytes(100, 0x55));
    ASSERT_EQ(SaveMemoryToFile(link, shell, 0x1F800000, 0x1F80000F, path, hooks),
              TransferResult::Done);
    EXPECT_EQ(RawFileBytes(path), Console(0x1F800000, 16));
}

TEST_F(TransferOnConsole, UploadWritesTheFileByteForByte) {
    struct Case {
        const char* name;
        PsxAddress start;
        std::size_t size;
        // For example, ku 0x00191000 is seen at 0x80191000 and k1 0xA01FFF00 at 0x801FFF00.
        PsxAddress seenAt;  // where the console's memory shows it (k0)
    };
    const Case cases[] = {
        {"free RAM in k0", kFreeRam, 0x1000, kFreeRam},
        {"the whole Scratch Pad", 0x1F800000, 0x400, 0x1F800000},
        {"the last byte of the Scratch Pad", 0x1F8003FF, 1, 0x1F8003FF},
        {"ku", 0x00191000, 0x300, 0x80191000},
        {"up to the end of k1", 0xA01FFF00, 0x100, 0x801FFF00},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes content = RawPattern(c.size);
        // Gives every case a different first byte, so the contents differ from case to case.
        content[0] = static_cast<std::uint8_t>(++n);  // each case leaves its own mark
        const std::string path = dir.File("upload.bin");
        WriteRawFile(path, content);
        Bytes reloaded;
        // The reload hook reads the range back through the link, so it sees the file only if the
        // upload calls it after writing.
        TransferCacheHooks reading{[&] { ++flushes; },
                                   [&] {
                                       reloaded.resize(content.size());
                                       link.ReadMemory(c.start,
                                                       static_cast<std::uint32_t>(content.size()),
                                                       reloaded.data());
                                   }};
        ASSERT_EQ(UploadFileToMemory(link, shell, path, c.start, reading), TransferResult::Done);
        EXPECT_TRUE(Console(c.seenAt, c.size) == content) << "the console does not hold the file";
        // The editor reads afresh after the write, so it shows the new bytes.
        EXPECT_TRUE(reloaded == content);
    }
    EXPECT_TRUE(shell.boxes.empty());
    // Five flushes, one per upload; the reloads went to each case's own hook, not to the counter.
    EXPECT_EQ(flushes, 5);
    EXPECT_EQ(shell.waitDepth, 0);
    EXPECT_FALSE(console.GameRunning());
}

TEST_F(TransferOnConsole, SaveAndUploadGiveTheSameBytesBack) {
    const Bytes content = RawPattern(0x400);
    const std::string in = dir.File("in.bin");
    const std::string out = dir.File("out.bin");
    WriteRawFile(in, content);
    // Called without hooks, using the default argument.
    ASSERT_EQ(UploadFileToMemory(link, shell, in, 0x1F800000), TransferResult::Done);
    ASSERT_EQ(SaveMemoryToFile(link, shell, 0x1F800000, 0x1F8003FF, out), TransferResult::Done);
    EXPECT_EQ(RawFileBytes(out), content);
}

TEST_F(TransferOnConsole, WithoutAGameNothingMoves) {
    // With no game present, both calls return NotReady; memory stays the same, no file is created,
    // and each call shows one box.
    console.SetGamePresent(false);
    const std::string path = dir.File("upload.bin");
    WriteRawFile(path, Bytes(16, 0xAA));
    const Bytes before = Console(kFreeRam, 16);
    EXPECT_EQ(UploadFileToMemory(link, shell, path, kFreeRam, hooks), TransferResult::NotReady);
    EXPECT_EQ(SaveMemoryToFile(link, shell, kFreeRam, kFreeRam + 15, dir.File("saved.bin"), hooks),
              TransferResult::NotReady);
    EXPECT_EQ(Console(kFreeRam, 16), before);
    EXPECT_EQ(FolderEntries(dir.path), std::vector<std::string>{"upload.bin"});
    ASSERT_EQ(shell.boxes.size(), 2u);
    for (const auto& box : shell.boxes) {
        EXPECT_EQ(box.text, kNotInGame);
        EXPECT_EQ(box.title, "Tavik");
    }
    // The editor's edits stay pending for a later flush.
    EXPECT_EQ(flushes, 0);
    EXPECT_EQ(reloads, 0);
}

// Against a card that fails the test on any byte: a refusal is said before
// the console is asked anything.
struct TransferRefusals : ::testing::Test {
    // The port is given no replies, so any exchange with the console would show up in what the
    // port recorded.
    test::ScriptedPort port;
    ManualClock clock{0, 1};
    CLink link{port, clock};
    test::FakeShell shell;
    test::TempDir dir;
    bool hooked = false;
    TransferCacheHooks hooks{[this] { hooked = true; }, [this] { hooked = true; }};

    // A silent refusal means no byte written, no data read, no hook called, exactly one
    // exclamation box with the given text, and no wait cursor.
    void ExpectSilentRefusal(const char* text) {
        EXPECT_TRUE(port.written().empty()) << port.written().size() << " bytes sent";
        EXPECT_EQ(port.dataReads(), 0u);
        EXPECT_FALSE(hooked);
        ASSERT_EQ(shell.boxes.size(), 1u);
        EXPECT_EQ(shell.boxes[0].text, text);
        EXPECT_EQ(shell.boxes[0].title, "Tavik");
        EXPECT_EQ(shell.boxes[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(shell.waitCursors, 0);
    }
};

TEST_F(TransferRefusals, SaveRangesOutsideOneRegion) {
    struct Case {
        const char* name;
        PsxAddress start;
        PsxAddress end;
        const char* text;
    };
    // An end below the start is reported first, even when both addresses are in valid regions; the
    // other cases run one byte past a region, span two regions, or lie in no region at all.
    const Case cases[] = {
        {"end below start", 0x80000010, 0x8000000F, kTransferEndBelowStart},
        {"end below start, both valid regions", 0x80000000, 0x1F800000, kTransferEndBelowStart},
        {"past the end of k0", 0x801FFF00, 0x80200000, kTransferRangeOutside},
        {"past the end of the Scratch Pad", 0x1F800000, 0x1F800400, kTransferRangeOutside},
        {"from the cartridge ROM into the Scratch Pad", 0x1F07FFFF, 0x1F800000,
         kTransferRangeOutside},
        {"in no region", 0x50000000, 0x50000010, kTransferRangeOutside},
        {"beyond everything", 0xFFFFFFFF, 0xFFFFFFFF, kTransferRangeOutside},
    };
    const std::string existing = dir.File("existing.bin");
    const Bytes old{'o', 'l', 'd', '\n'};
    WriteRawFile(existing, old);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.boxes.clear();
        // Each range is tried on an existing file and on a path that does not exist yet.
        for (const std::string& path : {existing, dir.File("new.bin")})
            EXPECT_EQ(SaveMemoryToFile(link, shell, c.start, c.end, path, hooks),
                      TransferResult::NothingSent);
        // The two calls gave two equal boxes; removing the second lets the helper's check for one
        // box test the first.
        shell.boxes.pop_back();  // said once for each file
        ExpectSilentRefusal(c.text);
    }
    // The existing file is untouched, and new.bin was never created.
    EXPECT_EQ(RawFileBytes(existing), old);
    EXPECT_EQ(FolderEntries(dir.path), std::vector<std::string>{"existing.bin"});
}

TEST_F(TransferRefusals, UploadsThatDoNotFitAWritableRegion) {
    struct Case {
        const char* name;
        PsxAddress start;
        std::size_t size;
        const char* text;
    };
    // A start that cannot be written is refused even for an empty file; the too-long cases overrun
    // by one byte, for example 0x401 bytes into the 0x400-byte Scratch Pad, or 0x200001 bytes from
    // address 0.
    const Case cases[] = {
        {"into the BIOS", 0xBFC00000, 4, kTransferStartNotWritable},
        {"into the cartridge ROM", 0x1F000000, 4, kTransferStartNotWritable},
        {"into no region", 0x50000000, 4, kTransferStartNotWritable},
        {"an empty file into the BIOS", 0xBFC00000, 0, kTransferStartNotWritable},
        {"one byte past the Scratch Pad", 0x1F800000, 0x401, kTransferFileTooLong},
        {"two bytes at the last of k0", 0x801FFFFF, 2, kTransferFileTooLong},
        {"more than main RAM", 0x00000000, 0x200001, kTransferFileTooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.boxes.clear();
        const std::string path = dir.File("upload.bin");
        WriteRawFile(path, Bytes(c.size, 0x11));
        EXPECT_EQ(UploadFileToMemory(link, shell, path, c.start, hooks),
                  TransferResult::NothingSent);
        ExpectSilentRefusal(c.text);
    }
}

TEST_F(TransferRefusals, UploadOfAFileThatCannotBeRead) {
    // A missing file and a folder both give the same refusal.
    for (const std::string& path : {dir.File("missing.bin"), dir.path.string()}) {
        SCOPED_TRACE(path);
        shell.boxes.clear();
        EXPECT_EQ(UploadFileToMemory(link, shell, path, 0x80010000, hooks),
                  TransferResult::NothingSent);
        ExpectSilentRefusal(kTransferFileNotFound);
    }
}

// A card that answers the status and then fails the read.
struct TransferFailures : TransferRefusals {
    // Queues the replies to the status check: an opening and the word 5.
    void ReplyInGame() {
        port.replyOpening();
        port.replyWord(0x00000005);
    }
};

TEST_F(TransferFailures, AFailedReadWritesNoFile) {
    struct Case {
        const char* name;
        bool silent;  // no answer at all after the status, or a wrong checksum
    };
    // Either the data comes back with a wrong checksum, or nothing comes back after the status.
    for (const Case c : {Case{"bad checksum", false}, Case{"no answer", true}}) {
        SCOPED_TRACE(c.name);
        const std::string existing = dir.File("existing.bin");
        const Bytes old{1, 2, 3};
        WriteRawFile(existing, old);
        for (const std::string& path : {existing, dir.File("new.bin")}) {
            shell.boxes.clear();
            ReplyInGame();
            if (!c.silent) {
                const Bytes data(16, 0x42);
                port.reply({0x64, 0x6F});
                // The 16 bytes of 0x42 add up to 0x420, whose low byte is 0x20; the complement
                // ~0x20 sent here differs from that.
                port.reply(test::ReadMemoryReplies(data, static_cast<std::uint8_t>(~0x20)));
            }
            EXPECT_EQ(SaveMemoryToFile(link, shell, 0x80010000, 0x8001000F, path),
                      TransferResult::LinkFailed);
            ASSERT_EQ(shell.boxes.size(), 1u);
            EXPECT_EQ(shell.boxes[0].text, kCommunicationProblems);
            while (port.pendingReplies() > 0) link.ReceiveByte();
        }
        // After both cases the existing file still holds its old bytes, no new file exists, and
        // every wait cursor has ended.
        EXPECT_EQ(RawFileBytes(existing), old);
        EXPECT_EQ(FolderEntries(dir.path), std::vector<std::string>{"existing.bin"});
        EXPECT_EQ(shell.waitDepth, 0);
    }
}

TEST_F(TransferFailures, AFileThatCannotBeWrittenIsSaid) {
    ReplyInGame();
    const Bytes data{0x10, 0x20};
    port.reply({0x64, 0x6F});
    port.reply(test::ReadMemoryReplies(data, test::Sum8(data)));
    // The folder does not exist, so the file cannot be created even though the read succeeds.
    const std::string path = dir.File("no folder") + "/saved.bin";
    EXPECT_EQ(SaveMemoryToFile(link, shell, 0x80010000, 0x80010001, path),
              TransferResult::FileNotWritten);
    ASSERT_EQ(shell.boxes.size(), 1u);
    // The box shows a fixed prefix followed by the system's error text for the missing folder.
    EXPECT_EQ(shell.boxes[0].text, "ﾌｧｲﾙに書き込み中のｴﾗｰです: No such file or directory");
    EXPECT_EQ(shell.boxes[0].title, "Tavik");
    EXPECT_EQ(shell.boxes[0].icon, MessageIcon::Stop);
    EXPECT_EQ(shell.beeps, 0);
    // The failed save leaves nothing in the folder.
    EXPECT_TRUE(FolderEntries(dir.path).empty());
}

// An empty file still sends the write command, with a count of 0.
TEST_F(TransferFailures, AnEmptyFileSendsAWriteOfNoBytes) {
    const std::string path = dir.File("empty.bin");
    WriteRawFile(path, {});
    ReplyInGame();
    port.replyOpening();
    EXPECT_EQ(UploadFileToMemory(link, shell, path, 0x1F800010, hooks), TransferResult::Done);
    // First a command 0x07 with four zero bytes, then a command 0x09 with the address, a count of
    // 0, and a final 0x00 byte.
    EXPECT_EQ(port.written(), test::Concat({test::CommandOpening(0x07),
                                            Bytes(4, 0x00),
                                            test::CommandOpening(0x09),
                                            test::Word(0x1F800010),
                                            test::Word(0),
                                            {0x00}}));
    EXPECT_TRUE(shell.boxes.empty());
}

// The field takes hex digits in either case and keeps the last eight, so "123456789" gives
// 0x23456789; empty text gives 0; any other character, prefix, space, sign, or text of 32 or more
// characters keeps the previous value.
TEST(TransferField, ReadsWhenItLosesTheFocus) {
    struct Case {
        const char* text;
        PsxAddress value;
    };
    const PsxAddress previous = 0x80012340;
    const Case cases[] = {
        {"1F800000", 0x1F800000},
        {"bfc00000", 0xBFC00000},
        {"10", 0x10},
        {"123456789", 0x23456789},  // the last eight digits count
        {"", 0},
        {"80O10000", previous},  // the letter O
        {"8001*0000", previous},
        {"0x10", previous},
        {" 10", previous},
        {"10h", previous},
        {"-1", previous},
        {"0000000000000000000000000000010", 0x10},       // 31 characters
        {"00000000000000000000000000000010", previous},  // 32: longer than the field holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadTransferField(c.text, previous), c.value);
    }
    // The text is always eight upper-case digits, padded with zeros.
    EXPECT_EQ(TransferFieldText(0x1F), "0000001F");
    EXPECT_EQ(TransferFieldText(0xBFC00000), "BFC00000");
}

}  // namespace
}  // namespace tavik
