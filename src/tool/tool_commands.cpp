#include "tool/tool_commands.h"

#include <array>
#include <ostream>

namespace tavik::tool {

namespace {
constexpr std::array kCommands{
    ToolCommand{"status", true, RunStatus, "status"},
    ToolCommand{"read", true, RunRead, "read ADDR COUNT [--out FILE]"},
    ToolCommand{"write", true, RunWrite, "write ADDR HEXBYTES..."},
    ToolCommand{"regs", true, RunRegs, "regs"},
    ToolCommand{"halt", true, RunHalt, "halt"},
    ToolCommand{"resume", true, RunResume, "resume"},
    ToolCommand{"disasm", false, RunDisasm,
                "disasm [--base ADDR] [--option N]... [--no-comment] [--reg NAME=HEX]... (FILE | --words HEX...)"},
    ToolCommand{"asm", false, RunAsm, "asm [--base ADDR] LINE... (line n at ADDR + 4n)"},
    ToolCommand{"search", false, RunSearch, "search --width 1|2|4 [--range START-END] FIRST.mem [STEP NEXT.mem]... [--rst FILE] [--all]  (STEP: restrict:LO:HI less greater different equal change:LO:HI bitsoff:N bitson:N same:S)"},
    ToolCommand{"rst", false, RunRst, "rst FILE"},
};
}  // namespace

std::span<const ToolCommand> Commands() { return kCommands; }

std::optional<std::uint32_t> ParseHex(const std::string& text) {
    std::size_t i = (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) ? 2 : 0;
    if (i == text.size() || text.size() - i > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

int UsageError(ToolEnv& env, const ToolCommand& command, const std::string& why) {
    env.err << "tavik-tool: " << why << " (usage: tavik-tool [--target sim|ports] [--port 0x310] "
            << "[--caetla] " << command.usage << ")\n";
    return kExitUsage;
}

}  // namespace tavik::tool
