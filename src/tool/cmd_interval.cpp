// tavik-tool interval: "Save mem Interval" of the memory editor, from a memory
// dump or from the console, byte for byte as the window writes it with its
// columns all on.
#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "disasm/disassembler.h"
#include "interval/interval_command.h"
#include "interval/interval_entry.h"
#include "link/link.h"
#include "memview/link_memory_source.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "tool/mem_dump_source.h"
#include "tool/tool_commands.h"
#include "tool/tool_shell.h"

namespace tavik::tool {

namespace {

// Finds this command's entry in Commands() by name, so each usage error below prints the interval
// usage.
const ToolCommand& Self() {
    const auto commands = Commands();
    return *std::find_if(commands.begin(), commands.end(), [](const ToolCommand& c) {
        return std::string_view(c.name) == "interval";
    });
}

struct ViewName {
    std::string_view name;
    ViewMode mode;
};
// Maps the --view word to the editor's view mode; a word outside these four is a usage error.
constexpr std::array<ViewName, 4> kViewNames{{{"byte", ViewMode::Byte},
                                              {"half", ViewMode::HalfWord},
                                              {"word", ViewMode::Word},
                                              {"disasm", ViewMode::Disassembly}}};

struct IntervalArgs {
    // Left empty until --view is seen, so ParseArgs can tell a missing view from any chosen one.
    std::optional<ViewMode> mode;
    bool upperCase = false;
    std::string memPath;  // empty: the console
    std::string outPath;
    PsxAddress start = 0;
    PsxAddress end = 0;
};

// Returns kExitOk, or the usage error already printed.
int ParseArgs(ToolEnv& env, ToolArgs args, IntervalArgs& parsed) {
    // Words that are not options, kept in their order; exactly two, START then END, are accepted.
    std::vector<std::string> plain;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Checked before the value is taken, so a trailing --mem, --out or --view is reported
        // instead of read past the end; a value is taken as it stands even if it begins with "--",
        // and a repeated option keeps its last value.
        const bool takesValue = arg == "--mem" || arg == "--out" || arg == "--view";
        if (takesValue && i + 1 >= args.size())
            return UsageError(env, Self(), arg + " needs a value");
        if (arg == "--mem") {
            parsed.memPath = args[++i];
        } else if (arg == "--out") {
            parsed.outPath = args[++i];
        } else if (arg == "--view") {
            const std::string& value = args[++i];
            const auto it = std::find_if(kViewNames.begin(), kViewNames.end(),
                                         [&](const ViewName& v) { return v.name == value; });
            if (it == kViewNames.end())
                return UsageError(env, Self(), "--view must be byte, half, word or disasm");
            parsed.mode = it->mode;
        } else if (arg == "--large") {
            parsed.upperCase = true;
        } else if (arg.rfind("--", 0) == 0) {
            // Any other word starting with "--" is refused rather than taken as an address.
            return UsageError(env, Self(), "unexpected argument " + arg);
        } else {
            plain.push_back(arg);
        }
    }
    // The required pieces are checked in this order, so when several are missing only the first is
    // reported.
    if (!parsed.mode) return UsageError(env, Self(), "interval needs --view");
    if (parsed.outPath.empty()) return UsageError(env, Self(), "interval needs --out FILE");
    if (plain.size() != 2) return UsageError(env, Self(), "interval needs START and END");
    // Both addresses are parsed before either is judged, and one message covers a bad START or
    // END.
    const auto start = ParseHex(plain[0]);
    const auto end = ParseHex(plain[1]);
    if (!start || !end) return UsageError(env, Self(), "START and END are hexadecimal addresses");
    parsed.start = *start;
    parsed.end = *end;
    return kExitOk;
}

// The interval from the console: the status check and one read, then the
// game runs on (unless the session holds it).
bool ReadFromConsole(ToolEnv& env, const IntervalSpan& span, std::vector<std::uint8_t>& bytes) {
    // The shell lives only for this read; LetGameRun runs whether the read succeeded or failed,
    // unless the link has died, so a failed read still lets the game go on.
    ToolShell shell(env);
    LinkMemorySource source(*env.link, shell);
    // The && stops at a failed CheckInGame, so no interval read is sent then.
    const bool read = source.CheckInGame(true) && ReadInterval(source, span, bytes, true);
    if (!shell.linkDead()) LetGameRun(env);
    return read;
}

}  // namespace

int RunInterval(ToolEnv& env, ToolArgs args) {
    IntervalArgs parsed;
    if (const int status = ParseArgs(env, args, parsed); status != kExitOk) return status;
    // The dialog's own checks, before any traffic.
    if (const char* refusal = CheckIntervalBounds(parsed.start, parsed.end)) {
        env.err << "tavik-tool: " << refusal << "\n";
        return kExitFailed;
    }

    // From here on the aligned span, not the typed START and END, decides what is read and which
    // address heads the text.
    const IntervalSpan span = AlignInterval(*parsed.mode, parsed.start, parsed.end);
    std::vector<std::uint8_t> bytes;
    if (!parsed.memPath.empty()) {
        MemDumpSource dump;
        if (!LoadMemDump(env.err, dump, parsed.memPath)) return kExitFailed;
        // Unlike the console path, the last argument is false; a dump read that fails is reported
        // as lying outside main RAM.
        if (!ReadInterval(dump, span, bytes, false)) {
            env.err << "tavik-tool: a memory dump holds main RAM only\n";
            return kExitFailed;
        }
    } else if (!ReadFromConsole(env, span, bytes)) {
        return kExitFailed;
    }

    IntervalStyle style;
    style.mode = *parsed.mode;
    style.upperCase = parsed.upperCase;
    // A fresh profile's disassembler: no pairing options, comments on.
    const CDisassembler disassembler;
    // Built from the bytes already read, so the file is written only after the whole interval has
    // arrived; the text goes out through Utf8ToCp932.
    const std::string text = IntervalText(style, span.start, bytes, disassembler, {}, Utf8ToCp932);
    const AtomicWriteResult written = WriteFileAtomically(parsed.outPath, text);
    // On a failed write the reason goes to WriteError, and its status is the exit code.
    if (!written.ok()) return WriteError(env.err, parsed.outPath, written.reason);
    return kExitOk;
}

}  // namespace tavik::tool
