/*
 * Holds the tool's fixed command table and the lookups main makes in it. Each entry pairs a name
 * with whether it talks to a console, the function that runs it and its one-line usage. main finds
 * every command by name, asks NeedsLink whether a console must be opened, and lists the table's
 * usage lines in its help. A command's usage error repeats the three link options in front of the
 * command's own usage, so each message stands on its own.
 */
#include "tool/tool_commands.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <ostream>
#include <string_view>

namespace tavik::tool {

namespace {
// The second field is needsLink: true for commands that talk to a console, and false for those
// that only work on files or, like serve, open their own console from the call's options. For
// find, report and interval, NeedsLink can still turn a true into false when --mem is among their
// words. Each usage string is printed on one line after the global options.
constexpr std::array kCommands{
    ToolCommand{"status", true, RunStatus, "status"},
    ToolCommand{"read", true, RunRead, "read ADDR COUNT [--out FILE]"},
    ToolCommand{"write", true, RunWrite, "write ADDR HEXBYTES..."},
    ToolCommand{"regs", true, RunRegs,
                "regs [--set NAME=HEX]...  (Caetla cartridge; --set changes registers first)"},
    ToolCommand{"halt", true, RunHalt, "halt"},
    ToolCommand{"resume", true, RunResume, "resume"},
    ToolCommand{"wait", true, RunWait,
                "wait MS  (lets the game run MS milliseconds: the simulated console's own time, "
                "else the host's)"},
    ToolCommand{"break", true, RunBreak,
                "break --exec|--read|--write ADDR [--mask HEX] [--timeout MS]  (waits for the "
                "hit, default 5000 ms of console time; prints the address and, without "
                "--quiet-regs, the registers)"},
    ToolCommand{"step", true, RunStep,
                "step into|over|return [--timeout MS]  (after a break; prints pc and, without "
                "--quiet-regs, the registers)"},
    ToolCommand{"writers", true, RunWriters,
                "writers [--reads] [--size 1|2|4] [--for MS] ADDR  (lets the game run MS "
                "milliseconds, default 5000, and prints each instruction that wrote the cell at "
                "ADDR, or read it with --reads: its address, how often, its disassembly; in the "
                "order first seen)"},
    ToolCommand{"view", true, RunView,
                "view [--mode byte|half|word|disasm] [--upper] [--mark ADDR]... ADDR LINES  (the "
                "memory editor's screen; LINES decimal, at most 64, 256 with --mode disasm; exit "
                "1 after the rows when a read fails)"},
    ToolCommand{"disasm", false, RunDisasm,
                "disasm [--base ADDR] [--option N]... [--no-comment] [--reg NAME=HEX]... (FILE | "
                "--words HEX...)"},
    ToolCommand{"asm", false, RunAsm, "asm [--base ADDR] LINE... (line n at ADDR + 4n)"},
    ToolCommand{"search", false, RunSearch,
                "search --width 1|2|4 [--range START-END] FIRST.mem [STEP NEXT.mem]... [--rst "
                "FILE] [--all]  (STEP: restrict:LO:HI less greater different equal change:LO:HI "
                "bitsoff:N bitson:N same:S); search --hunt FILE [--undo N] [STEP NEXT.mem]... "
                "(goes on with the hunt in FILE, its last snapshot the first dump, after taking "
                "back its last N steps; saves it back)"},
    ToolCommand{"rst", false, RunRst, "rst FILE"},
    ToolCommand{"find", true, RunFind,
                "find [--mem DUMP.mem] [--from ADDR] [--up] [--case] (bytes HEX... | string TEXT | "
                "fuzzy N... | listing TEXT)  (the memory editor's searches from the caret ADDR, "
                "default 80000000, with --up 801FFFFC; fuzzy numbers decimal; --up: the listing "
                "backwards, --case: the string's letter case counts; prints the first match's "
                "address, or \"Data not Found\" with exit 1)"},
    ToolCommand{"report", true, RunReport,
                "report abs|jal|slti [--mem DUMP.mem] [--out DIR]  (the memory editor's analysis "
                "report of 80010000-801FFFFF, TavikABS.txt, TavikJAL.txt or TavikSLTI.txt in DIR, "
                "default the current folder; prints its path)"},
    ToolCommand{"interval", true, RunInterval,
                "interval [--mem DUMP.mem] --view byte|half|word|disasm [--large] START END --out "
                "FILE  (Save mem Interval: the interval as the editor's text export, all columns)"},
    ToolCommand{"download", true, RunDownload,
                "download START END FILE  (console memory START to END, END included, as a raw "
                "file; the range must lie in one memory region)"},
    ToolCommand{"upload", true, RunUpload,
                "upload FILE START  (the whole file into console memory from START; it must fit "
                "in the writable region of START)"},
    ToolCommand{"codes", true, RunCodes,
                "codes [--rst FILE] --activate ROW[:COL]... [--run MS] [--peek ADDR:LEN]  (a "
                "result file's lines as codes, as the editor activates them; ROW and COL decimal "
                "from 0, COL the last value column by default; prints the code table written)"},
    ToolCommand{"serve", false, RunServe,
                "serve  (with --gdb-listen PORT: the simulated console for a debugger on the GDB "
                "remote protocol at 127.0.0.1:PORT, 0 any free port; the game waits, --run MS "
                "in, for the debugger, and the call ends when it detaches)"},
    ToolCommand{"psa", false, RunPsa,
                "psa show|check FILE  (a project file: its marks, labels, comments and observe "
                "windows as UTF-8 text, or whether Open Project takes it; a refusal says why, "
                "exit 1)"},
    ToolCommand{"cht", false, RunCht,
                "cht export [--row ROW[:COL]]... FILE.rst (OUT.cht | --lines) | cht import "
                "FILE.cht OUT.rst  (result lines as the cheat file emulators read, every line "
                "or the --row cells, COL the last value column by default; --lines prints the "
                "code lines instead; import makes one line per 30/80 code)"},
};
}  // namespace

// A view of the static table: it and the pointers FindCommand returns stay valid for the whole
// run.
std::span<const ToolCommand> Commands() {
    return kCommands;
}

// A linear scan with an exact, case-sensitive compare, so "Status" is not found. The nullptr it
// then returns becomes main's "unknown command" usage error.
const ToolCommand* FindCommand(const std::string& name) {
    for (const auto& command : kCommands)
        if (name == command.name) return &command;
    return nullptr;
}

// A command whose table entry needs no link never needs one, whatever its words.
bool NeedsLink(const ToolCommand& command, std::span<const std::string> words) {
    if (!command.needsLink) return false;
    // These names must match the table's names exactly. A command not listed here keeps its table
    // value even when given --mem.
    static constexpr std::string_view kDumpReaders[] = {"find", "report", "interval"};
    const bool readsDumps = std::find(std::begin(kDumpReaders), std::end(kDumpReaders),
                                      command.name) != std::end(kDumpReaders);
    // --mem counts anywhere among the words. Example: {"find", "--mem", "a.mem", "bytes", "00"}
    // gives false, so no console is opened. {"read", "0", "4"} gives true.
    return !(readsDumps && std::find(words.begin(), words.end(), "--mem") != words.end());
}

// Example: the rst entry gives "tavik-tool [--target sim|ports|gdb] [--port 0x310] [--caetla] rst
// FILE".
std::string CommandUsage(const ToolCommand& command) {
    return std::string("tavik-tool [--target sim|ports|gdb] [--port 0x310] [--caetla] ") +
           command.usage;
}

// The reason and the command's usage go on one stderr line. The status is 2, like main's own usage
// errors, not the 1 of a failed command.
int UsageError(ToolEnv& env, const ToolCommand& command, const std::string& why) {
    env.err << "tavik-tool: " << why << " (usage: " << CommandUsage(command) << ")\n";
    return kExitUsage;
}

}  // namespace tavik::tool
