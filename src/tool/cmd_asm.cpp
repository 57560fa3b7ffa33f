// tavik-tool asm: assembles lines of text into instruction words.
#include <algorithm>
#include <ostream>

#include "disasm/assembler.h"
#include "numbers/hex_digits.h"
#include "tool/tool_commands.h"

namespace tavik::tool {

// Line n stands at ADDR + 4n, so a listing assembles as one piece of code.
int RunAsm(ToolEnv& env, ToolArgs args) {
    const auto commands = Commands();
    const ToolCommand& self =
        *std::find_if(commands.begin(), commands.end(),
                      [](const ToolCommand& c) { return std::string_view(c.name) == "asm"; });
    CAssembler assembler;
    std::size_t first = 0;
    if (!args.empty() && args[0] == "--base") {
        const auto base = args.size() > 1 ? ParseHex(args[1]) : std::nullopt;
        if (!base) return UsageError(env, self, "--base needs a hexadecimal address");
        assembler.address = *base;
        first = 2;
    }
    if (first >= args.size()) return UsageError(env, self, "asm needs at least one LINE");

    int status = kExitOk;
    for (std::size_t i = first; i < args.size(); ++i) {
        const std::uint32_t word = assembler.Assemble(args[i]);
        if (word == CAssembler::kFailed) {
            env.err << "error: cannot assemble: " << args[i] << "\n";
            status = kExitFailed;
        } else {
            env.out << Hex8Digits(word) << "\n";
        }
        assembler.address += 4;
    }
    return status;
}

}  // namespace tavik::tool
