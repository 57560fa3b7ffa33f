// Every file the tool cannot read or write is named on one line, so a script
// can take it apart: "tavik-tool: MESSAGE: PATH" for a read, "tavik-tool:
// cannot write PATH: REASON" for a write, whichever command writes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mem_dump_file.h"
#include "support/file_size_limit.h"
#include "support/raw_file.h"
#include "support/temp_dir.h"
#include "tool/run_tool.h"

namespace tavik::test {
namespace {

struct ToolFileErrors : ::testing::Test {
    TempDir dir;
};

TEST_F(ToolFileErrors, NameTheFileThatCannotBeReadOnOneLine) {
    const std::string missing = dir.File("missing");
    const std::string folder = dir.path.string();
    const std::string dump = dir.ZeroFile("zero.mem", 0x200000);
    const std::vector<std::string> search = {"search", "--width", "1", "--range", "0-F", dump};
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string err;
        std::string outStart;  // what stdout begins with; empty: nothing at all
    };
    const auto with = [](std::vector<std::string> args, const std::vector<std::string>& more) {
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const Case cases[] = {
        {"search, missing dump",
         {"search", "--width", "1", missing},
         "cannot open the memory dump: " + missing,
         ""},
        {"search, a folder as dump",
         {"search", "--width", "1", folder},
         "cannot open the memory dump: " + folder,
         ""},
        {"search, a short dump",
         {"search", "--width", "1", dir.ZeroFile("short.mem", 0x1FFFFF)},
         "not a memory dump (it must hold at least 2097152 bytes): " + dir.File("short.mem"),
         ""},
        {"search, a step's dump missing", with(search, {"equal", missing}),
         "cannot open the memory dump: " + missing, "Results 16\n"},
        {"rst, missing", {"rst", missing}, "Cannot open the result file: " + missing, ""},
        {"rst, a folder", {"rst", folder}, "Cannot open the result file: " + folder, ""},
        {"disasm, missing", {"disasm", missing}, "cannot open the file: " + missing, ""},
        {"disasm, a folder", {"disasm", folder}, "cannot read the file: " + folder, ""},
        {"--exe missing",
         {"--exe", missing, "status"},
         "cannot open the program file: " + missing,
         ""},
        {"--exe a folder",
         {"--exe", folder, "status"},
         "cannot open the program file: " + folder,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = RunTool(TAVIK_TOOL, c.args, dir);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "tavik-tool: " + c.err + "\n");
        if (c.outStart.empty())
            EXPECT_EQ(run.out, "");
        else
            EXPECT_EQ(run.out.substr(0, c.outStart.size()), c.outStart);
    }
}

// Each writer of the tool, in each place a file cannot be written: the same
// line with the system's reason, exit 1, and nothing new in the folder.
TEST_F(ToolFileErrors, NameTheFileThatCannotBeWrittenAndWhyOnOneLine) {
    namespace fs = std::filesystem;
    // A thousand calls, each to a place of its own: a report of some size.
    const std::string dump = dir.File("calls.mem");
    MemDumpFile calls;
    for (std::uint32_t i = 0; i < 1000; ++i) calls.Put(0x80010000 + 4 * i, {0x0C004000 + i});
    calls.Save(dump);
    const std::string plain = dir.ZeroFile("plain", 1);
    fs::create_directories(dir.path / "folder" / "TavikJAL.txt");
    // What the cheat-file writers read: a list and its codes.
    const std::string rst = dir.File("codes.rst");
    const std::string cht = dir.File("codes.cht");
    const std::vector<std::string> search = {"search", "--width", "1",     "--range",
                                             "0-FFF",  dump,      "--rst", rst};
    ASSERT_EQ(RunTool(TAVIK_TOOL, search, dir).status, 0);
    ASSERT_EQ(RunTool(TAVIK_TOOL, {"cht", "export", rst, cht}, dir).status, 0);
    struct Writer {
        const char* name;
        std::vector<std::string> args;  // the file's path follows
        bool takesFolder = false;       // the report: --out names its folder
    };
    // Each writes well over the size limit below.
    const Writer writers[] = {
        {"read", {"read", "80000000", "1000", "--out"}},
        {"interval",
         {"interval", "--mem", dump, "--view", "byte", "80010000", "8001FFFF", "--out"}},
        {"report", {"report", "jal", "--mem", dump, "--out"}, true},
        {"search", {"search", "--width", "1", "--range", "0-FFF", dump, "--rst"}},
        {"download", {"download", "80010000", "8001FFFF"}},
        {"cht export", {"cht", "export", rst}},
        {"cht import", {"cht", "import", cht}},
    };
    struct Place {
        const char* what;
        std::string folder;  // where the file goes
        std::string name;    // the file's name; the report's is its own
        std::string reason;
        rlim_t sizeLimit = 0;   // 0: none
        bool reportToo = true;  // a folder the report can be sent to
    };
    std::vector<Place> places = {
        {"a folder in the file's place", dir.File("folder"), "TavikJAL.txt", "Is a directory"},
        {"below a plain file", plain, "out", "Not a directory"},
        {"a full device", "/dev", "full", "No space left on device", 0, false},
        {"a full disk", dir.path.string(), "out", "File too large", 1000},
    };
    if (::geteuid() != 0) {
        fs::create_directory(dir.path / "locked");
        fs::permissions(dir.path / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        places.push_back({"a read-only folder", dir.File("locked"), "out", "Permission denied"});
    }
    // With the tool's output files, which the calls above made.
    const std::vector<std::string> entries = FolderEntries(dir.path);
    for (const Writer& w : writers) {
        for (const Place& p : places) {
            if (w.takesFolder && !p.reportToo) continue;
            SCOPED_TRACE(std::string(w.name) + " into " + p.what);
            const std::string file = p.folder + "/" + (w.takesFolder ? "TavikJAL.txt" : p.name);
            std::vector<std::string> args = w.args;
            args.push_back(w.takesFolder ? p.folder : file);
            ToolRun run;
            if (p.sizeLimit != 0) {
                const test::FileSizeLimit diskFull(p.sizeLimit);
                run = RunTool(TAVIK_TOOL, args, dir);
            } else {
                run = RunTool(TAVIK_TOOL, args, dir);
            }
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "tavik-tool: cannot write " + file + ": " + p.reason + "\n");
            EXPECT_EQ(FolderEntries(dir.path), entries);
        }
    }
}

// read --out writes what a link names, there yet or not, and keeps the link;
// an empty name is no file to write.
TEST_F(ToolFileErrors, ReadOutFollowsALinkAndRefusesAnEmptyName) {
    for (const bool there : {true, false}) {
        SCOPED_TRACE(there ? "a link to a file" : "a link to a file not made yet");
        std::filesystem::remove(dir.path / "real.mem");
        std::filesystem::remove(dir.path / "link.mem");
        if (there) dir.ZeroFile("real.mem", 3);
        std::filesystem::create_symlink("real.mem", dir.path / "link.mem");
        const ToolRun run =
            RunTool(TAVIK_TOOL, {"read", "80000000", "10", "--out", dir.File("link.mem")}, dir);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(std::filesystem::is_symlink(dir.path / "link.mem"));
        EXPECT_EQ(std::filesystem::file_size(dir.path / "real.mem"), 0x10u);
    }
    const ToolRun run = RunTool(TAVIK_TOOL, {"read", "80000000", "10", "--out", ""}, dir);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("tavik-tool: --out needs a file name", 0), 0u) << run.err;
    EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace tavik::test
