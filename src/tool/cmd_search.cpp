// tavik-tool search: the code search off-line over memory dump files.
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "results/result_file.h"
#include "search/code_search.h"
#include "search/hunt_file.h"
#include "search/memory_dump.h"
#include "search/search_messages.h"
#include "tool/tool_commands.h"

namespace tavik::tool {

namespace {

constexpr std::size_t kDefaultPrintLimit = 100;

const ToolCommand& Self() {
    const auto commands = Commands();
    return *std::find_if(commands.begin(), commands.end(),
                         [](const ToolCommand& c) { return std::string_view(c.name) == "search"; });
}

struct Step {
    explicit Step(SearchMode m) : mode(m) {}
    SearchMode mode;
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    std::uint32_t bitCount = 0;
    int snapshotIndex = 0;
    std::string file;
};

// Signed decimal or 0x-hexadecimal, as a 32-bit pattern.
std::optional<std::int32_t> ParseBound(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
        value > 0xFFFFFFFFu || (negative && value > 0x80000000u))
        return std::nullopt;
    const auto pattern = static_cast<std::uint32_t>(negative ? 0u - value : value);
    return static_cast<std::int32_t>(pattern);
}

std::optional<std::uint32_t> ParseSmall(std::string_view text, std::uint32_t max) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value > max)
        return std::nullopt;
    return value;
}

std::vector<std::string_view> SplitColons(std::string_view text) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t colon = text.find(':', at);
        parts.push_back(text.substr(at, colon == std::string_view::npos ? colon : colon - at));
        if (colon == std::string_view::npos) return parts;
        at = colon + 1;
    }
}

std::optional<Step> ParseStep(const std::string& text) {
    const std::vector<std::string_view> parts = SplitColons(text);
    struct Plain {
        const char* name;
        SearchMode mode;
    };
    static constexpr Plain kPlain[] = {{"less", SearchMode::LessThan},
                                       {"greater", SearchMode::GreaterThan},
                                       {"different", SearchMode::DifferentThan},
                                       {"equal", SearchMode::EqualsTo}};
    for (const Plain& p : kPlain)
        if (parts.size() == 1 && parts[0] == p.name) return Step{p.mode};
    if (parts.size() == 3 && (parts[0] == "restrict" || parts[0] == "change")) {
        const auto lo = ParseBound(parts[1]);
        const auto hi = ParseBound(parts[2]);
        // The dialog refuses Max below Min; so does the tool.
        if (!lo || !hi || *hi < *lo) return std::nullopt;
        Step step{parts[0] == "restrict" ? SearchMode::Restrict : SearchMode::ChangeAmount};
        step.lo = *lo;
        step.hi = *hi;
        return step;
    }
    if (parts.size() == 2 && (parts[0] == "bitsoff" || parts[0] == "bitson")) {
        const auto n = ParseSmall(parts[1], 32);
        if (!n) return std::nullopt;
        Step step{parts[0] == "bitsoff" ? SearchMode::BitsOff : SearchMode::BitsOn};
        step.bitCount = *n;
        return step;
    }
    if (parts.size() == 2 && parts[0] == "same") {
        const auto s = ParseSmall(parts[1], kMaxSnapshots - 1);
        if (!s) return std::nullopt;
        Step step{SearchMode::SameAsSnapshot};
        step.snapshotIndex = static_cast<int>(*s);
        return step;
    }
    return std::nullopt;
}

// START-END inside main RAM (any of its three segments), START not above END.
bool ParseRange(const std::string& text, SearchParameters& params) {
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) return false;
    const auto start = ParseHex(text.substr(0, dash));
    const auto end = ParseHex(text.substr(dash + 1));
    if (!start || !end) return false;
    const MemoryRegion* region = FindRegion(*start);
    if (region == nullptr || region->last - region->first + 1 != kMainRamSize) return false;
    if (*end < *start || *end > region->last) return false;
    params.start = kRamBase | (*start & kRamOffsetMask);
    params.end = kRamBase | (*end & kRamOffsetMask);
    return true;
}

bool LoadDump(ToolEnv& env, SearchEngine& engine, const std::string& path) {
    switch (LoadDumpIntoImage(engine, path)) {
        case FileStatus::Ok:
            return true;
        case FileStatus::CannotOpen:
            FileError(env.err, "cannot open the memory dump", path);
            break;
        case FileStatus::WrongSize:
            FileError(env.err,
                      "not a memory dump (it must hold at least " +
                          std::to_string(SearchEngine::kImageSize) + " bytes)",
                      path);
            break;
        default:
            FileError(env.err, "cannot read the memory dump", path);
            break;
    }
    return false;
}

// Puts the hunt of `path` into the engine; a file it refuses, or one of
// another width than --width asked for, leaves the engine as it was.
bool OpenHunt(ToolEnv& env, SearchEngine& engine, const std::string& path, bool widthGiven) {
    HuntState hunt;
    HuntFileStatus status = LoadHunt(path, hunt);
    if (status.ok() && widthGiven && hunt.params.widthCode != engine.params.widthCode)
        status = {HuntFileError::WrongWidth,
                  std::to_string(WidthOf(hunt.params.widthCode)) + "-byte, not " +
                      std::to_string(WidthOf(engine.params.widthCode)) + "-byte"};
    if (status.ok() && engine.RestoreHunt(std::move(hunt))) return true;
    if (status.ok()) status = {HuntFileError::Damaged, kOutOfMemory};
    FileError(env.err, HuntFileMessage(status, path), path);
    return false;
}

// Takes back `count` steps, all of them or none.
bool UndoSteps(ToolEnv& env, SearchEngine& engine, std::uint32_t count) {
    const std::size_t kept = engine.UndoableSteps();
    if (count > kept) {
        env.err << "tavik-tool: --undo " << count << ": the hunt keeps " << kept
                << " steps to take back\n";
        return false;
    }
    for (std::uint32_t k = 0; k < count; ++k)
        if (!engine.Undo()) {
            env.err << "tavik-tool: " << kOutOfMemory << "\n";
            return false;
        }
    return true;
}

void PrintResults(ToolEnv& env, const SearchEngine& engine) {
    env.out << "Results " << engine.ResultCount() << "\n";
}

}  // namespace

int RunSearch(ToolEnv& env, ToolArgs args) {
    SearchEngine engine;
    std::vector<std::string> positional;
    std::string rstPath;
    std::string huntPath;
    std::optional<std::uint32_t> undo;
    bool all = false;
    bool widthGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--width") {
            const std::string value = hasValue ? args[++i] : "";
            if (value != "1" && value != "2" && value != "4")
                return UsageError(env, Self(), "--width must be 1, 2 or 4");
            engine.params.widthCode = value == "1" ? 0 : value == "2" ? 1 : 2;
            widthGiven = true;
        } else if (arg == "--range") {
            if (!hasValue || !ParseRange(args[++i], engine.params))
                return UsageError(env, Self(),
                                  "--range needs START-END in hexadecimal inside main RAM");
        } else if (arg == "--rst") {
            if (!hasValue) return UsageError(env, Self(), "--rst needs a file name");
            rstPath = args[++i];
        } else if (arg == "--hunt") {
            if (!hasValue || args[i + 1].empty())
                return UsageError(env, Self(), "--hunt needs a file name");
            huntPath = args[++i];
        } else if (arg == "--undo") {
            undo = hasValue ? ParseSmall(args[++i], kMaxSnapshots) : std::nullopt;
            if (!undo) return UsageError(env, Self(), "--undo needs a decimal count of steps");
        } else if (arg == "--all") {
            all = true;
        } else if (arg.rfind("--", 0) == 0) {
            return UsageError(env, Self(), "unknown option " + arg);
        } else {
            positional.push_back(arg);
        }
    }
    std::error_code ignored;
    // An existing hunt file is the search so far: its last snapshot stands for FIRST.mem.
    const bool goesOn = !huntPath.empty() && std::filesystem::exists(huntPath, ignored);
    if (undo && huntPath.empty()) return UsageError(env, Self(), "--undo needs --hunt");
    if (!widthGiven && !goesOn) return UsageError(env, Self(), "--width is required");
    if (goesOn && positional.size() % 2 != 0)
        return UsageError(env, Self(), "give pairs of STEP and NEXT.mem to go on with a hunt");
    if (!goesOn && (positional.empty() || positional.size() % 2 == 0))
        return UsageError(env, Self(), "give FIRST.mem, then pairs of STEP and NEXT.mem");
    std::vector<Step> steps;
    for (std::size_t k = goesOn ? 0 : 1; k < positional.size(); k += 2) {
        auto step = ParseStep(positional[k]);
        if (!step) return UsageError(env, Self(), "unknown step " + positional[k]);
        step->file = positional[k + 1];
        steps.push_back(*step);
    }

    if (goesOn) {
        if (!OpenHunt(env, engine, huntPath, widthGiven)) return kExitFailed;
    } else {
        if (!LoadDump(env, engine, positional[0])) return kExitFailed;
        engine.BuildFirstSnapshot(SearchMode::FirstDump);
    }
    if (!UndoSteps(env, engine, undo.value_or(0))) return kExitFailed;
    PrintResults(env, engine);
    for (const Step& step : steps) {
        if (!LoadDump(env, engine, step.file)) return kExitFailed;
        engine.params.lo = step.lo;
        engine.params.hi = step.hi;
        engine.params.bitCount = step.bitCount;
        engine.params.snapshotIndex = step.snapshotIndex;
        switch (engine.Compare(step.mode)) {
            case CompareOutcome::Kept:
                break;
            case CompareOutcome::NoneKept:
                env.out << kDataNotFound << "\n";
                break;
            case CompareOutcome::SnapshotsFull:
                env.err << "tavik-tool: 32 snapshots are stored; no further step is possible\n";
                return kExitFailed;
            case CompareOutcome::BadReference:
                env.err << "tavik-tool: same:" << step.snapshotIndex
                        << " names a snapshot that does not exist yet\n";
                return kExitFailed;
            case CompareOutcome::OutOfMemory:
                env.err << "tavik-tool: " << kOutOfMemory << "\n";
                return kExitFailed;
        }
        PrintResults(env, engine);
    }
    if (!huntPath.empty())
        if (const HuntFileStatus saved = SaveHunt(huntPath, engine.SaveHunt()); !saved.ok())
            return WriteError(env.err, huntPath, saved.reason);

    const std::size_t limit = all ? SIZE_MAX : kDefaultPrintLimit;
    const ResultList shown = CandidatesAsResultList(engine, limit);
    for (std::int32_t row = 0; row < shown.RowCount(); ++row)
        env.out << shown.TextLine(row) << "\n";
    if (engine.ResultCount() > static_cast<std::size_t>(shown.RowCount()))
        env.out << "... " << engine.ResultCount() - static_cast<std::uint32_t>(shown.RowCount())
                << " more (--all shows every one)\n";

    if (rstPath.empty()) return kExitOk;
    if (engine.ResultCount() > kMaxExportedResults) {
        env.err << "tavik-tool: " << engine.ResultCount()
                << " candidates are too many for a result file (at most " << kMaxExportedResults
                << ")\n";
        return kExitFailed;
    }
    std::string reason;
    if (SaveResultFile(rstPath, CandidatesAsResultList(engine), &reason) == ResultFileError::None)
        return kExitOk;
    return WriteError(env.err, rstPath, reason);
}

}  // namespace tavik::tool
