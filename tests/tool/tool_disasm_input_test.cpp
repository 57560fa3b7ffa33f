// tavik-tool disasm FILE on what a user may hand it: at most the 2 MB main RAM
// holds, and only a regular file. Each run is bounded by `timeout`, so a
// command that kept reading a device or waited on a pipe fails the test
// instead of hanging it.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/temp_dir.h"
#include "tool/run_tool.h"

namespace tavik::test {
namespace {

constexpr std::size_t kMainRam = 0x200000;
constexpr const char* kTimeLimit = "20";  // seconds; timeout's own status is 124

struct ToolDisasmInput : ::testing::Test {
    TempDir dir;

    ToolRun Disasm(const std::string& path) {
        return RunTool("timeout", {kTimeLimit, TAVIK_TOOL, "disasm", "--no-comment", path}, dir);
    }
};

TEST_F(ToolDisasmInput, WhatIsNotAFileOfMainRamsSizeIsRefusedAtOnce) {
    const std::string fifo = dir.File("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = "the file is larger than main RAM (2097152 bytes)";
    struct Case {
        const char* name;
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {"an endless device", "/dev/zero", "cannot read the file"},
        {"a pipe nobody writes to", fifo, "cannot read the file"},
        {"a folder", dir.path.string(), "cannot read the file"},
        {"3 MB", dir.ZeroFile("three.bin", 3 * 1024 * 1024), large},
        {"one byte past main RAM", dir.ZeroFile("past.bin", kMainRam + 1), large},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = Disasm(c.path);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "tavik-tool: " + c.message + ": " + c.path + "\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(ToolDisasmInput, AFileOfMainRamsSizeIsShownWhole) {
    const ToolRun run = Disasm(dir.ZeroFile("ram.bin", kMainRam));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), kMainRam / 4);
    // The last word at the base address (80010000) + 1FFFFC.
    const std::size_t lastLine = run.out.rfind('\n', run.out.size() - 2) + 1;
    EXPECT_EQ(run.out.substr(lastLine, 18), "8020fffc\t00000000\t");
}

}  // namespace
}  // namespace tavik::test
