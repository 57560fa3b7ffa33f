// tavik-tool cht: result files as the cheat files emulators read, and back.
// Off-line: neither direction needs a console.
#include <charconv>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "results/cheat_file.h"
#include "results/cheat_rows.h"
#include "results/result_file.h"
#include "tool/tool_commands.h"

namespace tavik::tool {

namespace {

// One cell named by --row; the column is filled in later from the file's value count.
struct Cell {
    std::int32_t row = 0;
    std::optional<std::int32_t> column;  // none: the last value column
};

struct ExportRequest {
    std::vector<Cell> cells;  // none: every line
    bool lines = false;
    std::vector<std::string> files;
};

int Usage(ToolEnv& env, const std::string& why) {
    return UsageError(env, *FindCommand("cht"), why);
}

// The whole text must be a non-negative decimal that fits in 32 bits; "3x" fails because
// from_chars stops before the end, and empty text fails with an error.
std::optional<std::int32_t> ParseIndex(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// "ROW" or "ROW:COL", decimal, from 0.
std::optional<Cell> ParseCell(const std::string& text) {
    // With no colon, substr(0, npos) takes the whole text as the row, so "7" gives row 7 with no
    // column.
    const auto colon = text.find(':');
    const auto row = ParseIndex(std::string_view(text).substr(0, colon));
    if (!row) return std::nullopt;
    if (colon == std::string::npos) return Cell{*row, std::nullopt};
    const auto column = ParseIndex(std::string_view(text).substr(colon + 1));
    if (!column) return std::nullopt;
    return Cell{*row, *column};
}

// Returns the text of the first problem found, or nothing once the request is whole.
std::optional<std::string> ReadExportRequest(ToolArgs args, ExportRequest& request) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A --row with no value behind it falls through to the "--" branch and is reported as
        // incomplete.
        if (arg == "--row" && i + 1 < args.size()) {
            const auto cell = ParseCell(args[++i]);
            if (!cell) return "--row takes ROW or ROW:COL, decimal from 0";
            request.cells.push_back(*cell);
        } else if (arg == "--lines") {
            request.lines = true;
        } else if (arg.rfind("--", 0) == 0) {
            return "unknown or incomplete argument " + arg;
        } else {
            request.files.push_back(arg);
        }
    }
    // --lines writes to standard output, so only the source file is given; otherwise a target file
    // must follow it.
    const std::size_t wanted = request.lines ? 1 : 2;
    if (request.files.size() != wanted)
        return request.lines ? "cht export --lines takes one FILE.rst"
                             : "cht export takes FILE.rst and OUT.cht (or --lines)";
    return std::nullopt;
}

int RunExport(ToolEnv& env, ToolArgs args) {
    ExportRequest request;
    if (const auto why = ReadExportRequest(args, request)) return Usage(env, *why);
    const std::string& source = request.files[0];
    ResultList list;
    const ResultFileError loaded = LoadResultFile(source, list);
    if (loaded != ResultFileError::None)
        return FileError(env.err, ResultFileMessage(loaded, source), source);
    // A list with rows but no value columns is refused too, since lastColumn would then be -1.
    if (list.Empty() || list.ValuesPerRow() == 0)
        return FileError(env.err, "No values to export", source);

    // A result file keeps no marks nor codes: the chosen cells are made the
    // lines' active codes, and the active code list is what is written.
    const std::int32_t lastColumn = list.ValuesPerRow() - 1;
    // With no --row, every line gets its last value column as its active code.
    if (request.cells.empty())
        for (std::int32_t row = 0; row < list.RowCount(); ++row)
            list.SetActiveColumn(row, lastColumn);
    for (const Cell& cell : request.cells) {
        const std::int32_t column = cell.column.value_or(lastColumn);
        // For example, "4:9" in a file with three value columns fails here, and the usage error
        // names the cell as 4:9.
        if (!list.HasCell(cell.row, column))
            return Usage(env, "no cell " + std::to_string(cell.row) + ":" + std::to_string(column) +
                                  " in " + source);
        list.SetActiveColumn(cell.row, column);
    }
    // Only the active columns set above are collected; a selection error is reported against the
    // source file.
    const CheatSelection selection = SelectCheatCodes(list, CheatRows::Active);
    if (!selection.ok()) return FileError(env.err, selection.error, source);

    if (request.lines) {
        env.out << CodeLinesText(selection.codes);
        return kExitOk;
    }
    const std::string& target = request.files[1];
    std::string reason;
    if (SaveCheatFile(target, selection.codes, &reason) != CheatFileStatus::Ok)
        return WriteError(env.err, target, reason);
    // The count goes to standard output, singular for exactly one code.
    env.out << selection.codes.size() << (selection.codes.size() == 1 ? " code\n" : " codes\n");
    return kExitOk;
}

int RunImport(ToolEnv& env, ToolArgs args) {
    // Import takes no options: exactly a source and a target.
    if (args.size() != 2) return Usage(env, "cht import takes FILE.cht and OUT.rst");
    const std::string& source = args[0];
    const std::string& target = args[1];
    ResultList list;
    const CheatImport import = ImportCheatFile(source, list);
    if (!import.ok()) return FileError(env.err, import.error, source);
    std::string reason;
    if (SaveResultFile(target, list, &reason) != ResultFileError::None)
        return WriteError(env.err, target, reason);
    env.out << import.message << "\n";
    return kExitOk;
}

}  // namespace

// The action word is stripped off, so each action parses only its own arguments.
int RunCht(ToolEnv& env, ToolArgs args) {
    if (args.empty()) return Usage(env, "cht takes export or import");
    const std::string& action = args[0];
    if (action == "export") return RunExport(env, args.subspan(1));
    if (action == "import") return RunImport(env, args.subspan(1));
    return Usage(env, "unknown cht action " + action);
}

}  // namespace tavik::tool
