// tavik-tool's console commands as a script meets them: output, files, exit status.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

ToolRun Tool(const std::string& args) {
    // ctest runs the cases side by side: one file per process.
    const std::string errFile = std::filesystem::temp_directory_path() /
                                ("tavik-tool-test-" + std::to_string(getpid()) + ".err");
    const std::string command = std::string(TAVIK_TOOL) + " " + args + " 2>" + errFile;
    ToolRun run{};
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
    run.status = WEXITSTATUS(pclose(pipe));
    std::ifstream err(errFile);
    run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    std::filesystem::remove(errFile);
    return run;
}

int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(ToolLink, StatusSaysWhetherAGameRuns) {
    const ToolRun inGame = Tool("status");
    EXPECT_EQ(inGame.status, 0) << inGame.err;
    EXPECT_TRUE(std::regex_match(inGame.out, std::regex("[0-9A-F]{8} in game\n"))) << inGame.out;

    const ToolRun noGame = Tool("--no-game status");
    EXPECT_EQ(noGame.status, 0) << noGame.err;
    EXPECT_EQ(noGame.out, "00000001 no game\n");
}

TEST(ToolLink, ReadPrintsSixteenBytesALine) {
    const ToolRun run = Tool("--caetla read 0x1F000040 18");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string lines =
        "1F000040 FF 43 61 65 74 6C 61 FF FF FF FF FF FF FF FF FF\n"
        "1F000050 FF FF FF FF FF FF FF FF\n";
    // The cartridge ROM holds the signature at 0x1F000041; the rest of the area may differ.
    EXPECT_EQ(run.out.substr(0, 30), lines.substr(0, 30));
    EXPECT_EQ(Lines(run.out), 2);
    EXPECT_TRUE(std::regex_match(
        run.out, std::regex("1F000040( [0-9A-F]{2}){16}\n1F000050( [0-9A-F]{2}){8}\n")));
}

TEST(ToolLink, ReadToAFileWritesTheRawBytes) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "tavik-tool-test.bin";
    std::filesystem::remove(file);
    const ToolRun run = Tool("--run 100 read 80000000 0x20000 --out " + file.string());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(std::filesystem::file_size(file), 0x20000u);
    std::filesystem::remove(file);
}

TEST(ToolLink, WriteTakesBytesInPairs) {
    EXPECT_EQ(Tool("write 1F800000 0102 03 040506").status, 0);
    EXPECT_EQ(Tool("write 80010000 DEADBEEF").status, 0);
}

TEST(ToolLink, RefusedRegionsAndUsageErrors) {
    struct Case {
        const char* args;
        int status;
    };
    const Case cases[] = {
        {"read 80200000 1", 1},         // past main RAM
        {"read 801FFFF0 20", 1},        // runs out of the region
        {"write BFC00000 00", 1},       // BIOS is read only
        {"write 1F000000 00", 1},       // so is the cartridge ROM
        {"regs", 1},                    // an Action Replay cartridge has no registers to give
        {"", 2},                        // no command
        {"peek 80000000", 2},           // unknown command
        {"read 8000G000 10", 2},        // not hexadecimal
        {"read 80000000", 2},           // COUNT missing
        {"write 80000000 123", 2},      // half a byte
        {"--target floppy status", 2},  // unknown target
        {"--port status", 2},           // --port without a value
        {"--target ports --run 10 status", 2},   // --run needs the simulated console
        {"--no-game --exe game.exe status", 2},  // no game, yet a program to start
        {"status extra", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun run = Tool(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_GE(Lines(run.err), 1);
        EXPECT_EQ(run.err.rfind("tavik-tool: ", 0), 0u) << run.err;
    }
}

TEST(ToolLink, HelpPrintsTheUsage) {
    const ToolRun run = Tool("--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("usage: tavik-tool ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\n  status\n"), std::string::npos);
    EXPECT_TRUE(run.err.empty());
}

TEST(ToolLink, RegsListsTheThirtyRegistersByName) {
    const ToolRun run = Tool("--caetla --run 50 regs");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Lines(run.out), 30);
    EXPECT_EQ(run.out.rfind("gp ", 0), 0u);
    EXPECT_NE(run.out.find("\nsp 801"), std::string::npos) << run.out;
}

}  // namespace
