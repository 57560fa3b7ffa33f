// The one writer of every file: the old file or the whole new one, never
// half of either, and no temporary left behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "support/file_size_limit.h"
#include "support/raw_file.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;
using test::FolderEntries;
using test::RawFileBytes;
using test::WriteRawFile;

const std::vector<std::uint8_t> kOld{'o', 'l', 'd', '\n'};

// 100 KiB with every byte value, so a cut or a shifted piece shows.
std::vector<std::uint8_t> NewContent() {
    std::vector<std::uint8_t> bytes(100 * 1024);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
}

// Writes `bytes` in pieces of 4 KiB, as a streaming writer does.
bool WriteInPieces(AtomicFileSink& sink, const std::vector<std::uint8_t>& bytes) {
    for (std::size_t at = 0; at < bytes.size(); at += 4096) {
        const std::size_t piece = std::min<std::size_t>(4096, bytes.size() - at);
        if (!sink.Write(std::span(bytes).subspan(at, piece))) return false;
    }
    return true;
}

struct AtomicFile : ::testing::Test {
    test::TempDir dir;
    fs::path target = dir.path / "Tavik.rst";
};

TEST_F(AtomicFile, ANewFileHoldsTheBytesAndNothingElseIsLeft) {
    const auto bytes = NewContent();
    const AtomicWriteResult result = WriteFileAtomically(target, bytes);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(RawFileBytes(target), bytes);
    EXPECT_EQ(FolderEntries(dir.path), std::vector<std::string>{"Tavik.rst"});

    const AtomicWriteResult empty = WriteFileAtomically(dir.path / "empty.txt", std::string());
    ASSERT_TRUE(empty.ok()) << empty.error;
    EXPECT_TRUE(fs::is_regular_file(dir.path / "empty.txt"));
    EXPECT_EQ(fs::file_size(dir.path / "empty.txt"), 0u);
}

TEST_F(AtomicFile, AnOldFileIsReplacedByteForByteAndKeepsItsPermissions) {
    WriteRawFile(target, kOld);
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    const auto bytes = NewContent();
    const AtomicWriteResult result = WriteFileAtomically(
        target, [&](AtomicFileSink& sink) { return WriteInPieces(sink, bytes); });
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(RawFileBytes(target), bytes);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(FolderEntries(dir.path), std::vector<std::string>{"Tavik.rst"});

    // A shorter file after a longer one: nothing of the old tail is left.
    ASSERT_TRUE(WriteFileAtomically(target, std::string("short")).ok());
    EXPECT_EQ(RawFileBytes(target), (std::vector<std::uint8_t>{'s', 'h', 'o', 'r', 't'}));
}

TEST_F(AtomicFile, ALinkedFileIsReplacedAndTheLinkStays) {
    fs::create_directory(dir.path / "real");
    const fs::path real = dir.path / "real" / "Tavik.ini";
    WriteRawFile(real, kOld);
    fs::create_symlink("real/Tavik.ini", target);
    ASSERT_TRUE(WriteFileAtomically(target, std::string("new")).ok());
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_EQ(RawFileBytes(real), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
    EXPECT_EQ(FolderEntries(dir.path / "real"), std::vector<std::string>{"Tavik.ini"});
}

// Every way a write can fail leaves the old file as it was, says which file,
// and leaves the folder as it found it.
TEST_F(AtomicFile, AFailureLeavesTheOldFileAndNoTemporary) {
    struct Case {
        const char* what;
        std::function<bool(AtomicFileSink&)> fill;
        bool oldFileThere = true;  // else the writer itself put something in its place
    };
    const auto bytes = NewContent();
    const Case cases[] = {
        {"the writer gives up half-way",
         [&](AtomicFileSink& sink) {
             sink.Write(std::span(bytes).first(bytes.size() / 2));
             return false;
         }},
        {"the writer gives up before writing", [](AtomicFileSink&) { return false; }},
        {"the target is taken by a folder before the rename",
         [&](AtomicFileSink& sink) {
             fs::remove(target);
             fs::create_directories(target / "inside");
             return sink.Write(bytes);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(target);
        WriteRawFile(target, kOld);
        const auto before = FolderEntries(dir.path);
        const AtomicWriteResult result = WriteFileAtomically(target, c.fill);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find(target.string()), std::string::npos) << result.error;
        EXPECT_EQ(FolderEntries(dir.path), before);
        if (c.oldFileThere) {
            EXPECT_EQ(RawFileBytes(target), kOld);
        }
    }
    EXPECT_TRUE(fs::is_directory(target / "inside")) << "the folder is left alone";
}

TEST_F(AtomicFile, AFullDiskLeavesTheOldFileAndNoTemporary) {
    // A file size limit fails the write part-way the way a full disk does.
    WriteRawFile(target, kOld);
    AtomicWriteResult result;
    {
        const test::FileSizeLimit diskFull(10000);
        result = WriteFileAtomically(target, NewContent());
    }

    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find(target.string()), std::string::npos) << result.error;
    EXPECT_EQ(RawFileBytes(target), kOld);
    EXPECT_EQ(FolderEntries(dir.path), std::vector<std::string>{"Tavik.rst"});
}

TEST_F(AtomicFile, APlaceThatCannotHoldTheFileIsReportedAndNothingIsMade) {
    struct Case {
        const char* what;
        fs::path target;
    };
    fs::create_directories(dir.path / "folder" / "inside");
    WriteRawFile(dir.path / "plain", kOld);
    const Case cases[] = {
        {"a folder that does not exist", dir.path / "missing" / "Tavik.rst"},
        {"a folder where the file should be", dir.path / "folder"},
        {"a file where the folder should be", dir.path / "plain" / "Tavik.rst"},
    };
    const auto before = FolderEntries(dir.path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AtomicWriteResult result = WriteFileAtomically(c.target, NewContent());
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find(c.target.string()), std::string::npos) << result.error;
        EXPECT_EQ(FolderEntries(dir.path), before);
    }
    EXPECT_EQ(FolderEntries(dir.path / "folder"), std::vector<std::string>{"inside"});
    EXPECT_EQ(RawFileBytes(dir.path / "plain"), kOld);
}

TEST_F(AtomicFile, AReadOnlyFolderKeepsItsFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder all the same";
    WriteRawFile(target, kOld);
    fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec);
    const AtomicWriteResult result = WriteFileAtomically(target, NewContent());
    fs::permissions(dir.path, fs::perms::owner_all);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(RawFileBytes(target), kOld);
    EXPECT_EQ(FolderEntries(dir.path), std::vector<std::string>{"Tavik.rst"});
}

TEST_F(AtomicFile, ADeviceIsWrittenStraightIntoAndLeftInPlace) {
    // `tavik-tool read --out /dev/null`: a device is no file to replace.
    const fs::path null = dir.path / "null";
    const fs::path full = dir.path / "full";
    fs::create_symlink("/dev/null", null);
    fs::create_symlink("/dev/full", full);
    const AtomicWriteResult ok = WriteFileAtomically(null, NewContent());
    EXPECT_TRUE(ok.ok()) << ok.error;
    const AtomicWriteResult failed = WriteFileAtomically(full, NewContent());
    EXPECT_FALSE(failed.ok());
    EXPECT_NE(failed.error.find(full.string()), std::string::npos) << failed.error;
    EXPECT_EQ(FolderEntries(dir.path), (std::vector<std::string>{"full", "null"}));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

}  // namespace
}  // namespace tavik
