// Memory dumps written from the console and read back as off-line snapshots,
// byte for byte, and the files that must be refused.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "link/check_in_game.h"
#include "results/result_file.h"
#include "search/memory_dump.h"
#include "search/search_fixture.h"
#include "search/search_messages.h"
#include "support/raw_file.h"

namespace tavik {
namespace {

using test::SearchOnFakeCard;
using test::TempDir;
using M = SearchMode;

// Reads a whole file as bytes; a missing file gives an empty vector.
std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The pattern changes with seed, so two fills differ and a dump taken from one can be told apart
// from the other. For seed 3, byte 0 is 3 and byte 1 is 134.
void FillPattern(std::vector<std::uint8_t>& ram, std::uint32_t seed) {
    for (std::size_t k = 0; k < ram.size(); ++k)
        ram[k] = static_cast<std::uint8_t>((k * 131 + seed) ^ (k >> 11));
}

TEST_F(SearchOnFakeCard, ADumpIsTheWholeRamByteForByteAndLoadsBackOffLine) {
    TempDir dir;
    const std::string path = dir.File("ram.mem");
    FillPattern(card.ram, 3);
    // Queues the path as the answer to the next file dialog.
    shell.chooseFile(path);
    ASSERT_TRUE(search.WriteMemoryDump());
    // The file is the whole 2 MB RAM image with nothing added.
    EXPECT_EQ(FileBytes(path), card.ram);
    EXPECT_EQ(card.halts, 1);
    EXPECT_EQ(card.resumes, 1);
    // 0x200000 bytes in 0x10000-byte reads make 32 reads; the last starts 31 pieces in, at
    // 0x801F0000.
    ASSERT_EQ(card.reads.size(), 32u);
    EXPECT_EQ(card.reads[31], (std::pair<std::uint32_t, std::uint32_t>{0x801F0000, 0x10000}));
    ASSERT_EQ(shell.fileRequests.size(), 1u);
    EXPECT_EQ(shell.fileRequests[0].filter, "Memory Data (*.mem)|*.mem|");
    EXPECT_EQ(shell.fileRequests[0].defaultExt, "mem");
    EXPECT_TRUE(shell.fileRequests[0].overwritePrompt);
    // One beep marks the finished dump.
    EXPECT_EQ(shell.beeps, 1);

    // Off-line: the snapshot comes from the file, whatever the console holds.
    const std::vector<std::uint8_t> dumped = card.ram;
    // The console's RAM now differs from the file, so any read over the link would show.
    FillPattern(card.ram, 99);
    search.offlineOption = true;
    search.Params().widthCode = 2;
    card.reads.clear();
    shell.chooseFile(path);
    ASSERT_TRUE(search.StartSearch(M::FirstDump));
    EXPECT_TRUE(card.reads.empty());
    EXPECT_TRUE(std::equal(dumped.begin(), dumped.end(), engine().Image().begin()));
    // At width code 2 the second value is bytes 4 to 7 of the file, taken little-endian.
    EXPECT_EQ(engine().SnapshotValue(0, 1), 0u + dumped[4] + (dumped[5] << 8) + (dumped[6] << 16) +
                                                (std::uint32_t{dumped[7]} << 24));
}

TEST_F(SearchOnFakeCard, BadDumpFilesAreRefusedAndChangeNothing) {
    TempDir dir;
    constexpr std::size_t kSize = SearchEngine::kImageSize;
    // One byte short of a full image.
    WriteBytes(dir.File("short.mem"), std::vector<std::uint8_t>(kSize - 1, 0xAA));
    WriteBytes(dir.File("empty.mem"), {});
    // A folder with a dump's name, which cannot be read as a file.
    std::filesystem::create_directory(dir.File("folder.mem"));

    FillPattern(card.ram, 5);
    SetRange(0, 0x1000, 64);
    ASSERT_TRUE(search.StartSearch(M::FirstDump));
    // The on-line image, kept to check that refused files leave it as it was.
    const std::vector<std::uint8_t> image(engine().Image().begin(), engine().Image().end());
    search.offlineOption = true;

    struct Case {
        const char* file;
        const char* message;
    };
    // Missing and folder paths count as not found; short and empty files count as read errors.
    for (const Case c :
         {Case{"missing.mem", kDumpFileNotFound}, Case{"folder.mem", kDumpFileNotFound},
          Case{"short.mem", kDumpReadError}, Case{"empty.mem", kDumpReadError}}) {
        SCOPED_TRACE(c.file);
        shell.boxes.clear();
        shell.chooseFile(dir.File(c.file));
        EXPECT_FALSE(search.ContinueSearch(M::EqualsTo));
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.message});
        // No snapshot is added, and the progress bar ends back at 0.
        EXPECT_EQ(engine().SnapshotCount(), 1);
        EXPECT_TRUE(std::equal(image.begin(), image.end(), engine().Image().begin()));
        EXPECT_EQ(progress.back(), 0);
    }
    // Cancelling the file dialog stops silently.
    shell.boxes.clear();
    EXPECT_FALSE(search.ContinueSearch(M::EqualsTo));
    EXPECT_TRUE(shell.boxes.empty());
}

// Dumps made by other tools may carry a trailer: the first 2 MB are the RAM,
// read in 64 KB pieces that move the bar as a snapshot from the console does.
TEST_F(SearchOnFakeCard, ALongerDumpIsAcceptedAndOnlyItsFirst2MbUsed) {
    TempDir dir;
    constexpr std::size_t kSize = SearchEngine::kImageSize;
    FillPattern(card.ram, 7);
    // The last word but one of RAM is 1 in the snapshot taken below.
    card.Poke32(0x1FFFF8, 1);
    // 64 words from 0x1FFF00 run to the last byte of RAM.
    SetRange(2, 0x1FFF00, 64);  // the last 256 bytes, as words
    ASSERT_TRUE(search.StartSearch(M::FirstDump));

    // The same RAM with one word near the end grown, then a trailer that
    // holds that RAM again from its 4th byte on: read from anywhere but the
    // start, every word of the range would change.
    std::vector<std::uint8_t> file = card.ram;
    // Little-endian 0x89ABCDEF replaces the 1, so only this word grows.
    file[0x1FFFF8] = 0xEF;
    file[0x1FFFF9] = 0xCD;
    file[0x1FFFFA] = 0xAB;
    file[0x1FFFFB] = 0x89;
    // The trailer is one piece of RAM starting at byte 4, so reading from any other start would
    // shift every word.
    file.insert(file.end(), card.ram.begin() + 4, card.ram.begin() + 4 + kDumpPieceSize);
    const std::string path = dir.File("trailer.mem");
    WriteBytes(path, file);
    ASSERT_EQ(std::filesystem::file_size(path), kSize + kDumpPieceSize);

    search.offlineOption = true;
    shell.chooseFile(path);
    progress.clear();
    // Only the grown word rose; every other word in the range reads as before.
    ASSERT_TRUE(search.ContinueSearch(M::GreaterThan));
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_TRUE(std::equal(engine().Image().begin(), engine().Image().end(), file.begin()));
    ASSERT_EQ(engine().ResultCount(), 1u);
    EXPECT_EQ(engine().CandidateOffsets(), std::vector<std::uint32_t>{0x1FFFF8});
    EXPECT_EQ(engine().SnapshotValue(0, 0), 1u);
    EXPECT_EQ(engine().SnapshotValue(1, 0), 0x89ABCDEFu);

    // The bar starts at 0, takes one step per 64 KB piece of the 2 MB and none for the trailer,
    // then resets.
    std::vector<int> expected{0};
    for (int k = 1; k <= 32; ++k) expected.push_back(k);
    expected.push_back(0);
    EXPECT_EQ(progress, expected) << "one step per 64 KB piece, then back to 0";
}

TEST_F(SearchOnFakeCard, ALinkFailureDuringADumpWritesNoFile) {
    TempDir dir;
    const std::string path = dir.File("keep.mem");
    // An existing file whose content must survive the failed dump.
    WriteBytes(path, {1, 2, 3});
    card.readsBeforeSilence = 20;  // dies after 20 of the 32 blocks
    shell.chooseFile(path);
    EXPECT_FALSE(search.WriteMemoryDump());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kCommunicationProblems});
    // The old file keeps its three bytes, and no other file is left in the folder.
    EXPECT_EQ(FileBytes(path), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(test::FolderEntries(dir.path), std::vector<std::string>{"keep.mem"});
    // The progress bar ends back at 0 after the failure.
    EXPECT_EQ(progress.back(), 0);
}

TEST_F(SearchOnFakeCard, AnUnwritableDumpFileIsReported) {
    TempDir dir;
    shell.chooseFile(dir.File("no/such/folder/ram.mem"));
    EXPECT_FALSE(search.WriteMemoryDump());
    // The message joins a fixed prefix with the system's reason text.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"書き込みｴﾗｰ: No such file or directory"});
    EXPECT_EQ(card.resumes, 1) << "the console runs on after the failure";
}

TEST_F(SearchOnFakeCard, CancellingADumpSendsOnlyHaltAndResume) {
    search.confirmOption = true;
    // Answering Cancel to the confirmation stops the dump before any byte reaches the port.
    shell.answer(MessageAnswer::Cancel);
    EXPECT_FALSE(search.WriteMemoryDump());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kReadyToDumpPsx});
    EXPECT_EQ(card.halts, 0);
    EXPECT_TRUE(card.port.written().empty());

    EXPECT_FALSE(search.WriteMemoryDump());  // confirmed, then the file dialog is cancelled
    // Halt and resume are both sent, but no block is read.
    EXPECT_EQ(card.halts, 1);
    EXPECT_EQ(card.resumes, 1);
    EXPECT_TRUE(card.reads.empty());
}

TEST_F(SearchOnFakeCard, ExportWritesEveryCandidateWithItsValueAtEachSnapshot) {
    TempDir dir;
    // Four half words, 0x1F2A0 to 0x1F2A7; the two not poked stay 0.
    SetRange(1, 0x1F2A0, 4);
    card.Poke16(0x1F2A4, 3);
    card.Poke16(0x1F2A6, 3);
    ASSERT_TRUE(search.StartSearch(M::FirstDump));
    card.Poke16(0x1F2A4, 2);
    card.Poke16(0x1F2A6, 1);
    // Both poked cells fell and the zeros did not, so two candidates remain.
    ASSERT_TRUE(search.ContinueSearch(M::LessThan));
    card.Poke16(0x1F2A6, 7);
    // 0x1F2A4 still holds 2 and stays; 0x1F2A6 moved to 7 and is dropped.
    ASSERT_TRUE(search.ContinueSearch(M::EqualsTo));

    const std::string path = dir.File("Tavik.rst");
    ASSERT_TRUE(search.ExportResults(path));
    // After three 32-bit little-endian counts, each row is the offset, then one 32-bit value per
    // snapshot: 3, 2 and 2.
    const std::vector<std::uint8_t> expected{
        1,    0,    0,    0,    1, 0, 0, 0, 3, 0, 0, 0,  // width code, rows, values per row
        0xA4, 0xF2, 0x01, 0x00, 3, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0};
    EXPECT_EQ(FileBytes(path), expected);
    ResultList list;
    ASSERT_EQ(LoadResultFile(path, list), ResultFileError::None);
    // The text line shows the address with its high bits and each half-word value in four hex
    // digits.
    EXPECT_EQ(list.TextLine(0), "8001F2A4 0003 0002 0002");

    // A folder in the file's place: the window's text, the reason and the file.
    EXPECT_FALSE(search.ExportResults(dir.path.string()));
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"書き込みエラー: Is a directory\n" + dir.path.string()});
}

}  // namespace
}  // namespace tavik
