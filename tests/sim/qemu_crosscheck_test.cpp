// The interpreter against another implementation of the same instruction
// set: one checksum program, run on the Machine and as a Linux program under
// qemu-user, must print the same sums for every instruction group.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "sim/devices.h"
#include "sim/machine.h"

namespace tavik::sim::test {
namespace {

// Splits PATH at ':' and skips empty entries. It returns the first directory that holds program,
// or an empty path when none does or PATH is unset.
std::filesystem::path FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(dir) / program;
        if (!dir.empty() && std::filesystem::exists(candidate)) return candidate;
    }
    return {};
}

// Returns the whole file as bytes, or an empty vector when it cannot be opened.
std::vector<std::uint8_t> ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both paths are single-quoted for the shell. Output is gathered 256 bytes at a time, and stays
// empty if popen fails.
std::string RunUnderQemu(const std::filesystem::path& qemu, const std::string& program) {
    std::ostringstream command;
    command << '\'' << qemu.string() << "' '" << program << '\'';
    std::string output;
    if (FILE* pipe = popen(command.str().c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
        pclose(pipe);
    }
    return output;
}

// The screen lines up to the first blank one, each ended by '\n' like the Linux output.
std::string ScreenResults(const std::string& screen) {
    std::string results;
    std::stringstream lines(screen);
    for (std::string line; std::getline(lines, line);) {
        // An all-space line makes find_last_not_of return npos, and npos + 1 wraps to 0, so the
        // whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        // The results fill the top rows, so the first blank row ends them, ahead of the "DONE"
        // row.
        if (line.empty()) break;
        results.append(line).push_back('\n');
    }
    return results;
}

TEST(QemuCrossCheckTest, TheMachinePrintsTheChecksumsQemuPrints) {
    const std::filesystem::path qemu = FindOnPath("qemu-mipsel");
    if (qemu.empty())
        GTEST_SKIP() << "qemu-mipsel not found: install Debian's qemu-user to cross-check the "
                        "interpreter";
    if (!std::filesystem::exists(TAVIK_CHECKSUM_EXE) ||
        !std::filesystem::exists(TAVIK_CHECKSUM_LINUX))
        GTEST_SKIP() << "the checksum programs were not built (MIPS cross compiler missing?)";

    Machine machine;
    std::string error;
    ASSERT_TRUE(machine.LoadExe(ReadFile(TAVIK_CHECKSUM_EXE), error)) << error;
    // Runs up to 600 frames, stopping as soon as "DONE" appears.
    for (int frame = 0; frame < 600; ++frame) {
        machine.Run(Machine::kCyclesPerFrame);
        if (machine.ScreenText().find("DONE") != std::string::npos) break;
    }
    const std::string screen = machine.ScreenText();
    ASSERT_NE(screen.find("DONE"), std::string::npos) << screen;

    const std::string expected = RunUnderQemu(qemu, TAVIK_CHECKSUM_LINUX);
    // CALLS is the last group printed, so finding it shows that qemu's output is complete.
    ASSERT_NE(expected.find("CALLS"), std::string::npos) << "qemu-mipsel printed: " << expected;
    EXPECT_EQ(ScreenResults(screen), expected);
}

}  // namespace
}  // namespace tavik::sim::test
