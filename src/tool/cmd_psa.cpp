// tavik-tool psa: a project file as text, or whether the memory editor would
// open it. Both read it exactly as Open Project does.
#include <ostream>
#include <string>

#include "labels/project_file.h"
#include "numbers/hex_digits.h"
#include "tool/tool_commands.h"

namespace tavik::tool {

namespace {

// Any view other than half and word, Byte included, is printed as byte.
const char* ViewName(WatchView view) {
    switch (view) {
        case WatchView::HalfWord:
            return "half";
        case WatchView::Word:
            return "word";
        case WatchView::Byte:
            break;
    }
    return "byte";
}

// The count printed is UsedCount, then only the used slots are listed, address then UTF-8 text.
void PrintTexts(std::ostream& out, const char* what, const AddressTextTable& table) {
    out << what << ' ' << table.UsedCount() << '\n';
    for (const auto& slot : table.slotList())
        if (slot.used) out << Hex8Digits(slot.address) << ' ' << slot.utf8 << '\n';
}

void PrintProject(std::ostream& out, const ProjectData& data) {
    out << "marks " << data.marks.size() << '\n';
    for (const PsxAddress mark : data.marks) out << Hex8Digits(mark) << '\n';
    PrintTexts(out, "labels", data.labels);
    PrintTexts(out, "comments", data.comments);
    // Windows are numbered from 1; an undefined slot prints only undefined, a defined one its
    // address, hex length, view, interval, the refresh and stop flags only when set, and its
    // title.
    for (int i = 0; i < kWatchSlotCount; ++i) {
        const WatchSlot& slot = data.observe[static_cast<std::size_t>(i)];
        out << "window " << i + 1 << ' ';
        if (!slot.defined()) {
            out << "undefined\n";
            continue;
        }
        out << Hex8Digits(slot.address) << " length " << HexUnpadded(slot.length) << ' '
            << ViewName(slot.view) << " interval " << slot.interval
            << (slot.autoRefresh ? " refresh" : "") << (slot.stopOnChange ? " stop" : "")
            << " title " << slot.title << '\n';
    }
}

// Usage errors print the psa command's usage.
int Usage(ToolEnv& env, const std::string& why) {
    return UsageError(env, *FindCommand("psa"), why);
}

}  // namespace

int RunPsa(ToolEnv& env, ToolArgs args) {
    // Exactly two words: the action, then the file.
    if (args.size() != 2) return Usage(env, "psa takes show or check and one FILE");
    const std::string& action = args[0];
    if (action != "show" && action != "check") return Usage(env, "unknown psa action " + action);
    const std::string& path = args[1];
    ProjectData data;
    const ProjectStatus status = ReadProjectFile(path, data);
    // A file the reader refuses ends both actions through FileError, so check succeeds only when
    // show would.
    if (!status.ok()) return FileError(env.err, status.reason, path);
    if (action == "show") {
        PrintProject(env.out, data);
        return kExitOk;
    }
    int defined = 0;
    // Counts the observe slots that are defined; the summary line gives totals only, no addresses.
    for (const WatchSlot& slot : data.observe) defined += slot.defined() ? 1 : 0;
    env.out << "ok: " << data.marks.size() << " marks, " << data.labels.UsedCount() << " labels, "
            << data.comments.UsedCount() << " comments, " << defined
            << " observe windows defined\n";
    return kExitOk;
}

}  // namespace tavik::tool
