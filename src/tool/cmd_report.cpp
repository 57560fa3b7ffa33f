// tavik-tool report: the memory editor's analysis reports, from a memory dump
// or from the console, written byte for byte as the window writes them.
#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "disasm/disassembler.h"
#include "link/link.h"
#include "memview/link_memory_source.h"
#include "memview/report_command.h"
#include "platform/atomic_file.h"
#include "tool/mem_dump_source.h"
#include "tool/tool_commands.h"
#include "tool/tool_shell.h"

namespace tavik::tool {

namespace {

const ToolCommand& Self() {
    const auto commands = Commands();
    return *std::find_if(commands.begin(), commands.end(),
                         [](const ToolCommand& c) { return std::string_view(c.name) == "report"; });
}

struct ReportName {
    std::string_view name;
    ReportKind kind;
};
constexpr std::array<ReportName, 3> kReportNames{
    {{"abs", ReportKind::Absolute}, {"jal", ReportKind::Jal}, {"slti", ReportKind::Slti}}};

struct ReportRequest {
    ReportKind kind = ReportKind::Absolute;
    std::string memPath;  // empty: the console
    std::string outDir;   // empty: the current folder
};

// Returns kExitOk, or the usage error already printed.
int ParseRequest(ToolEnv& env, ToolArgs args, ReportRequest& request) {
    std::vector<std::string> plain;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--mem" || arg == "--out") {
            if (i + 1 >= args.size()) return UsageError(env, Self(), arg + " needs a value");
            (arg == "--mem" ? request.memPath : request.outDir) = args[++i];
        } else if (arg.rfind("--", 0) == 0) {
            return UsageError(env, Self(), "unexpected argument " + arg);
        } else {
            plain.push_back(arg);
        }
    }
    if (plain.size() != 1) return UsageError(env, Self(), "report needs abs, jal or slti");
    const auto it = std::find_if(kReportNames.begin(), kReportNames.end(),
                                 [&](const ReportName& r) { return r.name == plain[0]; });
    if (it == kReportNames.end()) return UsageError(env, Self(), "the report is abs, jal or slti");
    request.kind = it->kind;
    return kExitOk;
}

// The code area from the console: the status check and one read, then the
// game runs on (unless the session holds it).
bool ReadFromConsole(ToolEnv& env, std::vector<std::uint8_t>& image) {
    ToolShell shell(env);
    LinkMemorySource source(*env.link, shell);
    const bool read = source.CheckInGame(true) && ReadReportImage(source, image, true);
    if (!shell.linkDead()) LetGameRun(env);
    return read;
}

}  // namespace

int RunReport(ToolEnv& env, ToolArgs args) {
    ReportRequest request;
    if (const int status = ParseRequest(env, args, request); status != kExitOk) return status;

    std::vector<std::uint8_t> image;
    if (!request.memPath.empty()) {
        MemDumpSource dump;
        if (!LoadMemDump(env.err, dump, request.memPath)) return kExitFailed;
        ReadReportImage(dump, image, false);
    } else if (!ReadFromConsole(env, image)) {
        return kExitFailed;
    }

    // The window's disassembler as a fresh profile leaves it; the report
    // itself switches on the pairing it needs.
    const CDisassembler settings;
    const std::string path = ReportPath(request.outDir, request.kind);
    const std::string text = BuildReport(request.kind, image, settings, {});
    const AtomicWriteResult written = WriteFileAtomically(path, text);
    if (!written.ok()) return WriteError(env.err, path, written.reason);
    env.out << path << "\n";
    return kExitOk;
}

}  // namespace tavik::tool
