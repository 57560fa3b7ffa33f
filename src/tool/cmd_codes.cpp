// tavik-tool codes: a result file's lines activated as codes, as the
// Result/Code editor activates them, and the code table they give.
#include <charconv>
#include <ostream>
#include <string>
#include <vector>

#include "link/link.h"
#include "numbers/hex_digits.h"
#include "results/code_table.h"
#include "results/result_editor.h"
#include "results/result_file.h"
#include "tool/tool_commands.h"
#include "tool/tool_shell.h"
#include "tool/tool_wait.h"

namespace tavik::tool {

namespace {

// Used when no --rst is given.
constexpr const char* kDefaultResultFile = "Tavik.rst";

struct Activation {
    std::int32_t row = 0;
    std::optional<std::int32_t> column;  // none: the last value column
};

// Parsed codes arguments; runMs of 0 means the game is not run before the optional read.
struct CodesRequest {
    std::string file = kDefaultResultFile;
    std::vector<Activation> activations;
    std::uint32_t runMs = 0;
    // Kept as the two texts given, after both have passed ParseHex, so they can be handed on to
    // the read command as its own arguments.
    std::vector<std::string> peek;  // ADDR and LEN for read, when asked
};

std::optional<std::int32_t> ParseIndex(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// "ROW" or "ROW:COL", decimal, from 0.
std::optional<Activation> ParseActivation(const std::string& text) {
    const auto colon = text.find(':');
    const auto row = ParseIndex(std::string_view(text).substr(0, colon));
    if (!row) return std::nullopt;
    if (colon == std::string::npos) return Activation{*row, std::nullopt};
    const auto column = ParseIndex(std::string_view(text).substr(colon + 1));
    if (!column) return std::nullopt;
    return Activation{*row, *column};
}

// Reads the arguments; an error text when they are not a request.
std::optional<std::string> ReadRequest(ToolArgs args, CodesRequest& request) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An option given as the last argument has no value and falls to the final branch as
        // incomplete.
        const bool hasValue = i + 1 < args.size();
        if (arg == "--rst" && hasValue) {
            request.file = args[++i];
        } else if (arg == "--activate" && hasValue) {
            const auto activation = ParseActivation(args[++i]);
            if (!activation) return "--activate takes ROW or ROW:COL, decimal from 0";
            request.activations.push_back(*activation);
        } else if (arg == "--run" && hasValue) {
            const auto ms = ParseTimeout(args[++i]);
            if (!ms) return "--run takes decimal milliseconds";
            request.runMs = *ms;
        } else if (arg == "--peek" && hasValue) {
            const std::string& peek = args[++i];
            const auto colon = peek.find(':');
            // "80010000:100" passes; "80010000" with no colon, or either half not hex, is refused.
            if (colon == std::string::npos || !ParseHex(peek.substr(0, colon)) ||
                !ParseHex(peek.substr(colon + 1)))
                return "--peek takes ADDR:LEN, hexadecimal";
            request.peek = {peek.substr(0, colon), peek.substr(colon + 1)};
        } else {
            return "unknown or incomplete argument " + arg;
        }
    }
    // --rst, --run and --peek alone are not enough: at least one line must be activated.
    if (request.activations.empty()) return "codes needs at least one --activate";
    return std::nullopt;
}

void PrintTable(ToolEnv& env, const ResultList& list) {
    const std::vector<std::uint32_t> words = BuildCodeTable(list).words;
    // Words go out two to a line, then the last word alone; with five words that is pairs 0-1 and
    // 2-3, then word 4.
    for (std::size_t i = 0; i + 1 < words.size(); i += 2)
        env.out << Hex8Digits(words[i]) << ' ' << Hex8Digits(words[i + 1]) << '\n';
    env.out << Hex8Digits(words.back()) << '\n';
}

}  // namespace

int RunCodes(ToolEnv& env, ToolArgs args) {
    const ToolCommand& self = *FindCommand("codes");
    CodesRequest request;
    if (const auto why = ReadRequest(args, request)) return UsageError(env, self, *why);

    ToolShell shell(env);
    ResultEditor editor(*env.link, shell);
    // Lets the code list know whether a session is holding the console at a stop.
    editor.codes().consoleHeld = [&env] { return env.session != nullptr && env.session->holdsPsx; };
    const ResultFileError loaded = editor.Load(request.file);
    if (loaded != ResultFileError::None)
        return FileError(env.err, ResultFileMessage(loaded, request.file), request.file);

    ResultList& list = editor.list();
    for (const Activation& activation : request.activations) {
        // Without a column the last value column is used, as in the cht command; the row is
        // bounds-checked against the loaded list just below.
        const std::int32_t column = activation.column.value_or(list.ValuesPerRow() - 1);
        if (activation.row >= list.RowCount() || column < 0 || column >= list.ValuesPerRow())
            return UsageError(env, self,
                              "no cell " + std::to_string(activation.row) + ":" +
                                  std::to_string(column) + " in " + request.file);
        // ToggleCode works on the cursor cell, so the cursor is moved to each requested cell in
        // turn.
        list.cursorRow = activation.row;
        list.cursorColumn = column;
        const ToggleOutcome outcome = editor.ToggleCode();
        // These outcomes were already reported through the shell, so the command only fails.
        if (outcome == ToggleOutcome::OneByteList || outcome == ToggleOutcome::Full)
            return kExitFailed;  // the shell said why, the table stays as it was
        if (outcome == ToggleOutcome::Nothing) {
            // The cell is there: its line is one no code can write.
            env.err << "tavik-tool: " << editor.CodeRefusal() << "\n";
            return kExitFailed;
        }
    }
    // Every toggle sent the table; a console that did not take it fails here.
    if (!editor.codes().SendCodeList()) return LinkFailure(env);
    PrintTable(env, list);

    // The order matters: codes go out first, then the game runs, then the optional read sees
    // memory after the codes took effect.
    if (request.runMs > 0) RunGameFor(env, request.runMs);
    if (!request.peek.empty()) return RunRead(env, request.peek);
    // Without a read the game is left running, and the command succeeds.
    LetGameRun(env);
    return kExitOk;
}

}  // namespace tavik::tool
