// Every file the tool cannot read or write is named on one line:
// "tavik-tool: MESSAGE: PATH", so a script can take it apart.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tool/run_tool.h"

namespace tavik::test {
namespace {

struct ToolFileErrors : ::testing::Test {
    TempDir dir;

    std::string WriteFile(const std::string& name, std::size_t size) {
        const std::string path = dir.File(name);
        std::ofstream(path, std::ios::binary) << std::string(size, '\0');
        return path;
    }
};

TEST_F(ToolFileErrors, NameTheFileOnOneLine) {
    const std::string missing = dir.File("missing");
    const std::string folder = dir.path.string();
    const std::string dump = WriteFile("zero.mem", 0x200000);
    // A path below a plain file cannot be created, even by root.
    const std::string unwritable = WriteFile("plain", 1) + "/out";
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
        {"read --out a folder",
         {"read", "80000000", "10", "--out", folder},
         "cannot write the file: " + folder,
         ""},
        {"read --out unwritable",
         {"read", "80000000", "10", "--out", unwritable},
         "cannot write the file: " + unwritable,
         ""},
        {"search, missing dump",
         {"search", "--width", "1", missing},
         "cannot open the memory dump: " + missing,
         ""},
        {"search, a folder as dump",
         {"search", "--width", "1", folder},
         "cannot open the memory dump: " + folder,
         ""},
        {"search, a short dump",
         {"search", "--width", "1", WriteFile("short.mem", 0x1FFFFF)},
         "not a memory dump (it must hold at least 2097152 bytes): " + dir.File("short.mem"),
         ""},
        {"search, a step's dump missing", with(search, {"equal", missing}),
         "cannot open the memory dump: " + missing, "Results 16\n"},
        {"search --rst a folder", with(search, {"--rst", folder}), "書き込みエラー: " + folder,
         "Results 16\n80000000 00\n"},
        {"search --rst unwritable", with(search, {"--rst", unwritable}),
         "書き込みエラー: " + unwritable, "Results 16\n80000000 00\n"},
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

}  // namespace
}  // namespace tavik::test
