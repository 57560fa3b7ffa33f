#pragma once

// tavik-tool run as a separate program, the way a script's shell runs it.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tavik::test {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string ReadFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Each argument reaches the program as it is (quoted for the shell); the
// output streams are caught in files of `dir`.
inline ToolRun RunTool(const std::string& tool, const std::vector<std::string>& args,
                       const TempDir& dir) {
    const auto quote = [](const std::string& text) {
        std::string quoted = "'";
        for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted + "'";
    };
    const std::string outFile = dir.File("tool-stdout");
    const std::string errFile = dir.File("tool-stderr");
    std::string command = quote(tool);
    for (const std::string& arg : args) {
        command += ' ';
        command += quote(arg);
    }
    command += " >";
    command += quote(outFile);
    command += " 2>";
    command += quote(errFile);
    const int raw = std::system(command.c_str());
    ToolRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadFileBytes(outFile);
    run.err = ReadFileBytes(errFile);
    return run;
}

}  // namespace tavik::test
