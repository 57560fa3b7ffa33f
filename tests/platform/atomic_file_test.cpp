// The one writer of every file: the old file or the whole new one, never
// half of either, and no temporary left behind.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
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

// Both kinds of temporary: the unnamed one, and the named one a file system
// without O_TMPFILE gets.
const AtomicTemporary kTemporaries[] = {AtomicTemporary::Unnamed, AtomicTemporary::Named};

std::string KindName(AtomicTemporary kind) {
    return kind == AtomicTemporary::Unnamed ? "unnamed temporary" : "named temporary";
}

std::function<bool(AtomicFileSink&)> WholeContent() {
    return [](AtomicFileSink& sink) { return sink.Write(NewContent()); };
}

// A failure names the file and the system's reason, on one line.
void ExpectFailure(const AtomicWriteResult& result, const fs::path& target,
                   const std::string& reason) {
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.reason, reason);
    EXPECT_EQ(result.error, "cannot write " + target.string() + ": " + reason);
}

struct AtomicFile : ::testing::Test {
    test::TempDir dir;
    fs::path target = dir.path / "Tavik.rst";
};

TEST_F(AtomicFile, ANewFileHoldsTheBytesAndNothingElseIsLeft) {
    for (const AtomicTemporary kind : kTemporaries) {
        SCOPED_TRACE(KindName(kind));
        fs::remove(target);
        const AtomicWriteResult result = WriteFileAtomically(target, WholeContent(), kind);
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(RawFileBytes(target), NewContent());
        EXPECT_EQ(FolderEntries(dir.path), std::vector<std::string>{"Tavik.rst"});
    }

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

// What a link names is written, whether it is there yet or not, through a
// chain of links too; the links stay as they are.
TEST_F(AtomicFile, ALinkedFileIsWrittenAndTheLinkStays) {
    struct Case {
        const char* what;
        bool fileThere;
        std::vector<std::pair<std::string, std::string>> links;  // name, what it names
    };
    const Case cases[] = {
        {"a link to a file", true, {{"Tavik.rst", "real/Tavik.ini"}}},
        {"a link to a file not made yet", false, {{"Tavik.rst", "real/Tavik.ini"}}},
        {"a chain of links, one absolute",
         false,
         {{"Tavik.rst", "real/step"}, {"real/step", (dir.path / "real/Tavik.ini").string()}}},
    };
    const fs::path real = dir.path / "real" / "Tavik.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir.path / "real");
        fs::remove(target);
        fs::create_directory(dir.path / "real");
        if (c.fileThere) WriteRawFile(real, kOld);
        for (const auto& [name, named] : c.links) fs::create_symlink(named, dir.path / name);
        const AtomicWriteResult result = WriteFileAtomically(target, std::string("new"));
        ASSERT_TRUE(result.ok()) << result.error;
        for (const auto& link : c.links) {
            EXPECT_TRUE(fs::is_symlink(dir.path / link.first)) << link.first;
            EXPECT_EQ(fs::read_symlink(dir.path / link.first), link.second);
        }
        EXPECT_EQ(RawFileBytes(real), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(real)));
    }
}

TEST_F(AtomicFile, ALinkThatGoesRoundInACircleIsRefused) {
    fs::create_symlink("other", target);
    fs::create_symlink("Tavik.rst", dir.path / "other");
    ExpectFailure(WriteFileAtomically(target, std::string("new")), target,
                  "Too many levels of symbolic links");
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_TRUE(fs::is_symlink(dir.path / "other"));
}

// Every way a write can fail leaves the old file as it was, says which file
// and why, and leaves the folder as it found it.
TEST_F(AtomicFile, AFailureLeavesTheOldFileAndNoTemporary) {
    struct Case {
        const char* what;
        std::function<bool(AtomicFileSink&)> fill;
        std::string reason;
        bool oldFileThere = true;  // else the writer itself put something in its place
    };
    const auto bytes = NewContent();
    const std::string notMade = "the content could not be made";
    const Case cases[] = {
        {"the writer gives up half-way",
         [&](AtomicFileSink& sink) {
             sink.Write(std::span(bytes).first(bytes.size() / 2));
             return false;
         },
         notMade},
        {"the writer gives up before writing", [](AtomicFileSink&) { return false; }, notMade},
        {"the target is taken by a folder before the rename",
         [&](AtomicFileSink& sink) {
             fs::remove(target);
             fs::create_directories(target / "inside");
             return sink.Write(bytes);
         },
         "Is a directory", false},
    };
    for (const AtomicTemporary kind : kTemporaries) {
        for (const Case& c : cases) {
            SCOPED_TRACE(KindName(kind) + ", " + c.what);
            fs::remove_all(target);
            WriteRawFile(target, kOld);
            const auto before = FolderEntries(dir.path);
            ExpectFailure(WriteFileAtomically(target, c.fill, kind), target, c.reason);
            EXPECT_EQ(FolderEntries(dir.path), before);
            if (c.oldFileThere) {
                EXPECT_EQ(RawFileBytes(target), kOld);
            }
        }
        EXPECT_TRUE(fs::is_directory(target / "inside")) << "the folder is left alone";
    }
}

TEST_F(AtomicFile, AFullDiskLeavesTheOldFileAndNoTemporary) {
    // A file size limit fails the write part-way the way a full disk does.
    WriteRawFile(target, kOld);
    for (const AtomicTemporary kind : kTemporaries) {
        SCOPED_TRACE(KindName(kind));
        AtomicWriteResult result;
        {
            const test::FileSizeLimit diskFull(10000);
            result = WriteFileAtomically(target, WholeContent(), kind);
        }
        ExpectFailure(result, target, "File too large");
        EXPECT_EQ(RawFileBytes(target), kOld);
        EXPECT_EQ(FolderEntries(dir.path), std::vector<std::string>{"Tavik.rst"});
    }
}

TEST_F(AtomicFile, APlaceThatCannotHoldTheFileIsReportedAndNothingIsMade) {
    struct Case {
        const char* what;
        fs::path target;
        std::string reason;
    };
    fs::create_directories(dir.path / "folder" / "inside");
    WriteRawFile(dir.path / "plain", kOld);
    fs::create_symlink("nowhere/Tavik.rst", dir.path / "link");
    const Case cases[] = {
        {"a folder that does not exist", dir.path / "missing" / "Tavik.rst",
         "No such file or directory"},
        {"a link into a folder that does not exist", dir.path / "link",
         "No such file or directory"},
        {"a folder where the file should be", dir.path / "folder", "Is a directory"},
        {"a file where the folder should be", dir.path / "plain" / "Tavik.rst", "Not a directory"},
        {"no name at all", fs::path(), "No such file or directory"},
    };
    const auto before = FolderEntries(dir.path);
    for (const AtomicTemporary kind : kTemporaries) {
        for (const Case& c : cases) {
            SCOPED_TRACE(KindName(kind) + ", " + c.what);
            ExpectFailure(WriteFileAtomically(c.target, WholeContent(), kind), c.target, c.reason);
            EXPECT_EQ(FolderEntries(dir.path), before);
        }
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
    ExpectFailure(result, target, "Permission denied");
    EXPECT_EQ(RawFileBytes(target), kOld);
    EXPECT_EQ(FolderEntries(dir.path), std::vector<std::string>{"Tavik.rst"});
}

// Root passes the checks of a read-only folder but not those of a read-only
// file system, and a small tmpfs fills up for real. Mounting one needs root:
// the mount namespace is this process's own, so the mounts go with it.
bool MountSmallFileSystem(const fs::path& at) {
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tavik-test", at.c_str(), "tmpfs", 0, "size=64k") == 0;
}

TEST_F(AtomicFile, AFullOrReadOnlyFileSystemKeepsItsFile) {
    const fs::path small = dir.path / "small";
    fs::create_directory(small);
    if (!MountSmallFileSystem(small)) GTEST_SKIP() << "mounting a file system needs root";
    const fs::path file = small / "Tavik.rst";
    WriteRawFile(file, kOld);
    for (const bool readOnly : {false, true}) {
        if (readOnly) {
            ASSERT_EQ(::mount(nullptr, small.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
        }
        for (const AtomicTemporary kind : kTemporaries) {
            SCOPED_TRACE(KindName(kind));
            // 100 KiB on a file system of 64 KiB.
            ExpectFailure(WriteFileAtomically(file, WholeContent(), kind), file,
                          readOnly ? "Read-only file system" : "No space left on device");
            EXPECT_EQ(RawFileBytes(file), kOld);
            EXPECT_EQ(FolderEntries(small), std::vector<std::string>{"Tavik.rst"});
        }
    }
    ::umount(small.c_str());
}

TEST_F(AtomicFile, ADeviceIsWrittenStraightIntoAndLeftInPlace) {
    // `tavik-tool read --out /dev/null`: a device is no file to replace.
    const fs::path null = dir.path / "null";
    const fs::path full = dir.path / "full";
    fs::create_symlink("/dev/null", null);
    fs::create_symlink("/dev/full", full);
    const AtomicWriteResult ok = WriteFileAtomically(null, NewContent());
    EXPECT_TRUE(ok.ok()) << ok.error;
    ExpectFailure(WriteFileAtomically(full, NewContent()), full, "No space left on device");
    EXPECT_EQ(FolderEntries(dir.path), (std::vector<std::string>{"full", "null"}));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

}  // namespace
}  // namespace tavik
