#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>

#include "tool/cli_hex.h"
#include "tool/file_error.h"

namespace tavik {
class CLink;
}

namespace tavik::tool {

// Exit statuses of tavik-tool.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // refused region, link failure, bad file, ...
inline constexpr int kExitUsage = 2;

// What a command gets: its own arguments (after the command name), the
// output streams and, for commands that talk to a console, the link.
struct ToolEnv {
    std::ostream& out;
    std::ostream& err;
    CLink* link = nullptr;  // set only for commands with needsLink
};

using ToolArgs = std::span<const std::string>;

struct ToolCommand {
    const char* name;
    bool needsLink;
    int (*run)(ToolEnv& env, ToolArgs args);
    const char* usage;  // one line, after "tavik-tool [options] "
};

std::span<const ToolCommand> Commands();

// Prints "tavik-tool: usage: tavik-tool ... <usage>" and returns kExitUsage.
int UsageError(ToolEnv& env, const ToolCommand& command, const std::string& why);

// --- commands, one file each ---
int RunStatus(ToolEnv& env, ToolArgs args);
int RunRead(ToolEnv& env, ToolArgs args);
int RunWrite(ToolEnv& env, ToolArgs args);
int RunRegs(ToolEnv& env, ToolArgs args);
int RunHalt(ToolEnv& env, ToolArgs args);
int RunResume(ToolEnv& env, ToolArgs args);
int RunDisasm(ToolEnv& env, ToolArgs args);
int RunAsm(ToolEnv& env, ToolArgs args);
int RunSearch(ToolEnv& env, ToolArgs args);
int RunRst(ToolEnv& env, ToolArgs args);
int RunView(ToolEnv& env, ToolArgs args);

}  // namespace tavik::tool
