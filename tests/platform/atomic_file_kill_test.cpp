// A write killed part-way leaves the old file whole and nothing beside it;
// where only a named temporary can be had, the next write takes it away.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "support/raw_file.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;
using test::FolderEntries;
using test::WriteRawFile;

constexpr std::size_t kPieces = 32;
constexpr std::size_t kPieceBytes = 64 * 1024;  // 2 MB in all

std::vector<std::uint8_t> Content(std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(kPieces * kPieceBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 13 + seed + i / 251);
    return bytes;
}

// A child process that writes `content` to `target` piece by piece and, once
// `stopAt` pieces are written, waits there to be killed. Returns when it waits.
pid_t StartStoppedWriter(const fs::path& target, const std::vector<std::uint8_t>& content,
                         std::size_t stopAt, AtomicTemporary kind) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        WriteFileAtomically(
            target,
            [&](AtomicFileSink& sink) {
                for (std::size_t piece = 0;; ++piece) {
                    if (piece == stopAt) {
                        const char byte = 1;
                        if (::write(ready[1], &byte, 1) == 1)
                            for (;;) ::pause();
                    }
                    if (piece == kPieces) return true;
                    if (!sink.Write(std::span(content).subspan(piece * kPieceBytes, kPieceBytes)))
                        return false;
                }
            },
            kind);
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    const ssize_t got = ::read(ready[0], &byte, 1);
    ::close(ready[0]);
    EXPECT_EQ(got, 1) << "the writer never got that far";
    return pid;
}

// The file's bytes, read in one go: a few megabytes after every kill.
std::vector<std::uint8_t> FileBytes(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return {};
    std::vector<std::uint8_t> bytes(size);
    std::ifstream(path, std::ios::binary)
        .read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void Kill(pid_t pid) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

struct KilledWrites : ::testing::Test {
    test::TempDir dir;
    fs::path target = dir.path / "dump.mem";
};

TEST_F(KilledWrites, LeaveTheOldOrNewFileWholeAndNothingElse) {
    std::vector<std::uint8_t> onDisk = Content(1);
    WriteRawFile(target, onDisk);
    const std::vector<std::uint8_t> contents[] = {Content(2), Content(3)};
    for (std::size_t kill = 0; kill < 50; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const auto& content = contents[kill % 2];
        // From before the first piece to after the last one, spread over the write.
        Kill(StartStoppedWriter(target, content, kill * kPieces / 49, AtomicTemporary::Unnamed));
        ASSERT_EQ(FolderEntries(dir.path), std::vector<std::string>{"dump.mem"});
        ASSERT_EQ(FileBytes(target), onDisk);
        // Now and then a write that ends: the next kills must keep the new file.
        if (kill % 10 == 9) {
            ASSERT_TRUE(WriteFileAtomically(target, content).ok());
            onDisk = content;
        }
    }
}

TEST_F(KilledWrites, OfNamedTemporariesAreTakenAwayByTheNextWriteOfTheFile) {
    WriteRawFile(target, Content(1));
    for (std::size_t kill = 0; kill < 5; ++kill)
        Kill(StartStoppedWriter(target, Content(2), kill * 7, AtomicTemporary::Named));
    ASSERT_EQ(FolderEntries(dir.path).size(), 6u) << "each kill left its temporary";

    // Names that only look alike belong to someone else.
    const std::vector<std::string> others = {".dump.mem.part", ".dump.mem.0123456789ABCDEF.part",
                                             ".dump.mem.0123456789abcdef.part.old",
                                             ".other.mem.0123456789abcdef.part"};
    for (const std::string& name : others) WriteRawFile(dir.path / name, {1});
    // A write of the same file still running keeps its temporary.
    const pid_t running = StartStoppedWriter(target, Content(3), 20, AtomicTemporary::Named);

    const auto content = Content(4);
    const AtomicWriteResult result = WriteFileAtomically(
        target, [&](AtomicFileSink& sink) { return sink.Write(content); }, AtomicTemporary::Named);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(FileBytes(target), content);
    std::vector<std::string> left = FolderEntries(dir.path);
    Kill(running);
    std::vector<std::string> expected = others;
    expected.push_back("dump.mem");
    ASSERT_EQ(left.size(), expected.size() + 1) << "the running write's temporary stays";
    for (const std::string& name : expected)
        EXPECT_NE(std::find(left.begin(), left.end(), name), left.end()) << name;

    // Once that writer is gone, the next write takes its temporary too.
    ASSERT_TRUE(WriteFileAtomically(target, Content(5)).ok());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderEntries(dir.path), expected);
}

}  // namespace
}  // namespace tavik
