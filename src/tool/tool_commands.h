#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <span>
#include <string>

#include "debug/return_stack.h"
#include "tool/cli_hex.h"
#include "tool/file_error.h"

namespace tavik {
class CLink;
class Clock;
}  // namespace tavik

namespace tavik::tool {

struct ToolOptions;

// Exit statuses of tavik-tool.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // refused region, link failure, bad file, ...
inline constexpr int kExitUsage = 2;

// What lasts from one command of a call to the next ("-e" runs several on
// one console).
struct ToolSession {
    // Set by break, step and halt: the console stays frozen (at the hit)
    // after every command until resume; otherwise each command but halt
    // leaves the game running.
    bool holdsPsx = false;
    // Step Into's return addresses, for "step return".
    ReturnStack returns;
    // How a wait for a breakpoint lets time pass: the clock it measures its
    // limit on and the call that lets `ms` go by. The simulated console's
    // time moves only this way; on the link card it is the host's.
    Clock* waitClock = nullptr;
    std::function<void(std::uint32_t ms)> pass;
    // --quiet-regs: break and step print where the game stopped but not the
    // registers, so a chain shows what its later commands are there for.
    bool quietRegs = false;
};

// What a command gets: its own arguments (after the command name), the
// output streams and, for commands that talk to a console, the link and the
// session it shares with the other commands of the call.
struct ToolEnv {
    std::ostream& out;
    std::ostream& err;
    CLink* link = nullptr;           // set only for commands with needsLink
    ToolSession* session = nullptr;  // null: the host's time, nothing held
    // The call's options, for a command that opens its own console (serve).
    const ToolOptions* options = nullptr;
    // What the debugger stub said went wrong, once said (see NoAnswer).
    std::string stubProblemSaid{};
};

using ToolArgs = std::span<const std::string>;

struct ToolCommand {
    const char* name;
    bool needsLink;
    int (*run)(ToolEnv& env, ToolArgs args);
    const char* usage;  // one line, after "tavik-tool [options] "
};

std::span<const ToolCommand> Commands();

const ToolCommand* FindCommand(const std::string& name);

// Whether `words` (the command name, then its arguments) talks to a console:
// the commands that read a memory dump with --mem do not, so they need no
// console (nor a stub to connect to) when given one.
bool NeedsLink(const ToolCommand& command, std::span<const std::string> words);

// "tavik-tool [--target sim|ports|gdb] [--port 0x310] [--caetla] <usage>".
std::string CommandUsage(const ToolCommand& command);
// Prints "tavik-tool: WHY (usage: <CommandUsage>)" and returns kExitUsage.
int UsageError(ToolEnv& env, const ToolCommand& command, const std::string& why);

// Why the console did not answer: on a debugger stub what it said went wrong
// (kept in env.stubProblemSaid), else "Communication Problems !" with the port.
std::string NoAnswer(ToolEnv& env);
// Prints NoAnswer; returns kExitFailed.
int LinkFailure(ToolEnv& env);
// Ends a console command: Resume, unless the session holds the console.
void LetGameRun(ToolEnv& env);
// The 30 transferred registers as "name XXXXXXXX" lines, in block order.
void PrintRegisters(ToolEnv& env);
// Whether break and step print the registers after they stop (no --quiet-regs).
inline bool RegistersAfterStop(const ToolEnv& env) {
    return env.session == nullptr || !env.session->quietRegs;
}

// --- commands, one file each ---
int RunStatus(ToolEnv& env, ToolArgs args);
int RunRead(ToolEnv& env, ToolArgs args);
int RunWrite(ToolEnv& env, ToolArgs args);
int RunRegs(ToolEnv& env, ToolArgs args);
int RunHalt(ToolEnv& env, ToolArgs args);
int RunResume(ToolEnv& env, ToolArgs args);
int RunWait(ToolEnv& env, ToolArgs args);
int RunDisasm(ToolEnv& env, ToolArgs args);
int RunAsm(ToolEnv& env, ToolArgs args);
int RunSearch(ToolEnv& env, ToolArgs args);
int RunRst(ToolEnv& env, ToolArgs args);
int RunReport(ToolEnv& env, ToolArgs args);
int RunInterval(ToolEnv& env, ToolArgs args);
int RunView(ToolEnv& env, ToolArgs args);
int RunCodes(ToolEnv& env, ToolArgs args);
int RunBreak(ToolEnv& env, ToolArgs args);
int RunStep(ToolEnv& env, ToolArgs args);
int RunPsa(ToolEnv& env, ToolArgs args);
int RunFind(ToolEnv& env, ToolArgs args);
int RunDownload(ToolEnv& env, ToolArgs args);
int RunUpload(ToolEnv& env, ToolArgs args);
int RunServe(ToolEnv& env, ToolArgs args);
int RunCht(ToolEnv& env, ToolArgs args);
int RunWriters(ToolEnv& env, ToolArgs args);

}  // namespace tavik::tool
