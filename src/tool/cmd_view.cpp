// tavik-tool view: the memory editor's screen as text. The editor's own model,
// cache and renderer do the work, so a script sees what the window paints.
#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "disasm/disassembler.h"
#include "link/check_in_game.h"
#include "link/link.h"
#include "memview/link_memory_source.h"
#include "memview/memory_view.h"
#include "memview/row_renderer.h"
#include "tool/tool_commands.h"
#include "tool/tool_shell.h"

namespace tavik::tool {

namespace {

const ToolCommand& Self() {
    const auto commands = Commands();
    return *std::find_if(commands.begin(), commands.end(),
                         [](const ToolCommand& c) { return std::string_view(c.name) == "view"; });
}

struct ModeName {
    std::string_view name;
    ViewMode mode;
};
constexpr std::array<ModeName, 4> kModeNames{{{"byte", ViewMode::Byte},
                                              {"half", ViewMode::HalfWord},
                                              {"word", ViewMode::Word},
                                              {"disasm", ViewMode::Disassembly}}};

struct ViewRequest {
    ViewMode mode = ViewMode::Byte;
    bool upperCase = false;
    std::vector<PsxAddress> marks;
    PsxAddress address = 0;
    int lines = 0;
};

int LineCap(ViewMode mode) {
    return IsDumpMode(mode) ? MemoryView::kMaxDumpLines : MemoryView::kMaxDisassemblyLines;
}

// Returns kExitOk, or the usage error already printed.
int ParseRequest(ToolEnv& env, ToolArgs args, ViewRequest& request) {
    std::vector<std::string> plain;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--mode") {
            const std::string value = hasValue ? args[++i] : "";
            const auto it = std::find_if(kModeNames.begin(), kModeNames.end(),
                                         [&](const ModeName& m) { return m.name == value; });
            if (it == kModeNames.end())
                return UsageError(env, Self(), "--mode must be byte, half, word or disasm");
            request.mode = it->mode;
        } else if (arg == "--upper") {
            request.upperCase = true;
        } else if (arg == "--mark") {
            const auto mark = hasValue ? ParseHex(args[++i]) : std::nullopt;
            if (!mark) return UsageError(env, Self(), "--mark needs a hexadecimal address");
            request.marks.push_back(*mark);
        } else if (arg.rfind("--", 0) == 0) {
            return UsageError(env, Self(), "unexpected argument " + arg);
        } else {
            plain.push_back(arg);
        }
    }
    if (plain.size() != 2) return UsageError(env, Self(), "view needs ADDR and LINES");
    const auto address = ParseHex(plain[0]);
    if (!address) return UsageError(env, Self(), "ADDR is a hexadecimal number");
    request.address = *address;

    // A line count is a height, not an address: decimal, like --run.
    const std::string& text = plain[1];
    const int cap = LineCap(request.mode);
    int lines = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), lines);
    if (ec != std::errc{} || end != text.data() + text.size() || lines < 1 || lines > cap)
        return UsageError(
            env, Self(),
            "LINES must be a decimal number from 1 to " + std::to_string(cap) +
                (IsDumpMode(request.mode) ? " (256 with --mode disasm)" : " with --mode disasm"));
    request.lines = lines;

    std::sort(request.marks.begin(), request.marks.end());
    request.marks.erase(std::unique(request.marks.begin(), request.marks.end()),
                        request.marks.end());
    return kExitOk;
}

void PrintTrimmed(std::ostream& out, std::string_view line) {
    const std::size_t last = line.find_last_not_of(' ');
    out << (last == std::string_view::npos ? std::string_view{} : line.substr(0, last + 1)) << '\n';
}

}  // namespace

int RunView(ToolEnv& env, ToolArgs args) {
    ViewRequest request;
    if (const int status = ParseRequest(env, args, request); status != kExitOk) return status;

    ToolShell shell(env);
    LinkMemorySource source(*env.link, shell);
    MemoryView view(source);
    view.SetViewMode(request.mode);
    view.SetUpperCase(request.upperCase);
    // With no lines laid out every address is off screen, so the jump puts the
    // line of ADDR at the top; laying out the lines then pulls the view start
    // back at the end of the region, as a taller window does.
    view.JumpTo(request.address);
    view.LayoutLines((request.lines + 1) * view.charHeight());
    // The window reads its cache when it is shown; a jump that moved the cache
    // has read it already, and a failed read is not tried twice.
    if (!shell.failed() && !view.cache().Byte(view.viewStart())) view.ReloadCache(true);

    std::array<std::uint32_t, 32> registers{};
    if (request.mode == ViewMode::Disassembly && !shell.failed()) {
        env.link->DetectCaetla();
        if (env.link->HasRegisterAccess()) {
            if (env.link->GetRegisters())
                registers = env.link->regs;
            else
                shell.Say(kCommunicationProblems);
        }
    }

    CDisassembler disassembler;
    RowRenderer renderer;
    RowStyle style;
    style.upperCase = request.upperCase;
    style.marks = request.marks;
    PrintTrimmed(env.out, HeaderText(request.mode));
    std::string line;
    RenderScreen(renderer, view, disassembler, registers, style, [&](int, const RenderedRow& row) {
        ComposeLine(row, line);
        PrintTrimmed(env.out, line);
    });

    // The editor held the console for its reads; the tool lets the game go on.
    if (!shell.linkDead()) LetGameRun(env);
    return shell.failed() ? kExitFailed : kExitOk;
}

}  // namespace tavik::tool
