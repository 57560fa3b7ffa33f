// tavik-tool find: the memory editor's searches from a caret address, over a
// memory dump or the console, with the window's own search code.
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "disasm/disassembler.h"
#include "link/link.h"
#include "memsearch/memory_search.h"
#include "memsearch/memory_search_listing.h"
#include "memsearch/memory_search_scan.h"
#include "memview/link_memory_source.h"
#include "numbers/hex_digits.h"
#include "tool/mem_dump_source.h"
#include "tool/tool_commands.h"
#include "tool/tool_shell.h"

namespace tavik::tool {

namespace {

const ToolCommand& Self() {
    const auto commands = Commands();
    return *std::find_if(commands.begin(), commands.end(),
                         [](const ToolCommand& c) { return std::string_view(c.name) == "find"; });
}

enum class FindKind { Bytes, String, Fuzzy, Listing };

struct KindName {
    std::string_view name;
    FindKind kind;
};
constexpr std::array<KindName, 4> kKindNames{{{"bytes", FindKind::Bytes},
                                              {"string", FindKind::String},
                                              {"fuzzy", FindKind::Fuzzy},
                                              {"listing", FindKind::Listing}}};

struct FindRequest {
    std::string memPath;  // empty: the console
    std::optional<PsxAddress> from;
    bool up = false;
    bool caseSensitive = false;
    FindKind kind = FindKind::Bytes;
    std::string text;  // the pattern words, joined by blanks
};

// Returns kExitOk, or the usage error already printed. Options come before
// the kind; everything after it is the pattern, so a text may start with "--".
int ParseRequest(ToolEnv& env, ToolArgs args, FindRequest& request) {
    std::size_t i = 0;
    for (; i < args.size() && args[i].rfind("--", 0) == 0; ++i) {
        const std::string& arg = args[i];
        if (arg == "--mem") {
            if (i + 1 >= args.size()) return UsageError(env, Self(), "--mem needs a file");
            request.memPath = args[++i];
        } else if (arg == "--from") {
            const auto from = i + 1 < args.size() ? ParseHex(args[++i]) : std::nullopt;
            if (!from) return UsageError(env, Self(), "--from needs a hexadecimal address");
            request.from = *from;
        } else if (arg == "--up") {
            request.up = true;
        } else if (arg == "--case") {
            request.caseSensitive = true;
        } else {
            return UsageError(env, Self(), "unexpected argument " + arg);
        }
    }
    if (i >= args.size())
        return UsageError(env, Self(), "find needs bytes, string, fuzzy or listing");
    const auto it = std::find_if(kKindNames.begin(), kKindNames.end(),
                                 [&](const KindName& k) { return k.name == args[i]; });
    if (it == kKindNames.end())
        return UsageError(env, Self(), "the search is bytes, string, fuzzy or listing");
    request.kind = it->kind;
    for (++i; i < args.size(); ++i) {
        if (!request.text.empty()) request.text += ' ';
        request.text += args[i];
    }
    if (request.text.empty())
        return UsageError(env, Self(), "find " + std::string(it->name) + " needs a pattern");
    if (request.up && request.kind != FindKind::Listing)
        return UsageError(env, Self(), "--up is for the listing search only");
    if (request.caseSensitive && request.kind != FindKind::String)
        return UsageError(env, Self(), "--case is for the string search only");
    return kExitOk;
}

// The pattern of a dialog search as the dialog would take it; false after the
// input error is said.
bool PreparePattern(ToolEnv& env, const FindRequest& request, MemorySearchState& state) {
    SearchEntry entry;
    entry.text = request.text;
    entry.caseSensitive = request.caseSensitive;
    // Bytes are hexadecimal as everywhere on the command line; fuzzy numbers
    // decimal, the dialog's first choice.
    entry.base = request.kind == FindKind::Bytes ? NumberBase::Hexadecimal : NumberBase::Decimal;
    const SearchKind kind = request.kind == FindKind::Bytes    ? SearchKind::Bytes
                            : request.kind == FindKind::String ? SearchKind::String
                                                               : SearchKind::Fuzzy;
    if (AcceptSearchEntry(state, kind, entry) == SearchInput::Ok) return true;
    env.err << "tavik-tool: " << kSearchInputError << "\n";
    return false;
}

SearchResult Search(const FindRequest& request, const MemorySearchState& state,
                    const ScanRange& range, std::uint32_t caret) {
    switch (request.kind) {
        case FindKind::Bytes:
            return FindSequence(range, caret, state.pattern, false, {});
        case FindKind::String:
            return FindSequence(range, caret, state.pattern, !state.caseSensitive, {});
        case FindKind::Fuzzy:
            return FindFuzzy(range, caret, state.numbers, {});
        case FindKind::Listing:
            break;
    }
    // A fresh disassembler: no labels, the display options as a new profile has them.
    CDisassembler disasm;
    const ListingText text{disasm, nullptr, false};
    return ScanListing(range, caret, request.up ? ListingDirection::Up : ListingDirection::Down,
                       request.text, kDefaultListingColumns, text, {}, {});
}

}  // namespace

int RunFind(ToolEnv& env, ToolArgs args) {
    FindRequest request;
    if (const int status = ParseRequest(env, args, request); status != kExitOk) return status;

    // The caret: by default the start of k0, or its last word for --up.
    const PsxAddress from = request.from.value_or(request.up ? 0x801FFFFC : 0x80000000);
    const MemoryRegion* region = FindRegion(from);
    if (region == nullptr) {
        env.err << "tavik-tool: " << Hex8Digits(from) << " lies in no memory region\n";
        return kExitFailed;
    }
    MemorySearchState state;
    if (request.kind != FindKind::Listing && !PreparePattern(env, request, state))
        return kExitFailed;

    std::unique_ptr<MemorySource> source;
    std::unique_ptr<ToolShell> shell;
    if (!request.memPath.empty()) {
        if (region->last - region->first + 1 != kMainRamSize) {
            env.err << "tavik-tool: " << Hex8Digits(from)
                    << " is not main RAM: a memory dump holds only ku, k0 and k1\n";
            return kExitFailed;
        }
        auto dump = std::make_unique<MemDumpSource>();
        if (!LoadMemDump(env.err, *dump, request.memPath)) return kExitFailed;
        source = std::move(dump);
    } else {
        shell = std::make_unique<ToolShell>(env);
        source = std::make_unique<LinkMemorySource>(*env.link, *shell);
    }

    SearchResult result{SearchOutcome::ReadFailed};
    if (source->CheckInGame(true)) {
        const ScanRange range{*source, region->first, region->last - region->first, true};
        result = Search(request, state, range, from - region->first);
    }
    // The editor held the console for its reads; the tool lets the game go on.
    if (shell && !shell->linkDead()) LetGameRun(env);

    switch (result.outcome) {
        case SearchOutcome::Found:
            env.out << Hex8Digits(region->first | result.offset) << "\n";
            return kExitOk;
        case SearchOutcome::NotFound:
        case SearchOutcome::Cancelled:
            env.out << kDataNotFound << "\n";
            return kExitFailed;
        case SearchOutcome::ReadFailed:
            break;
    }
    return kExitFailed;
}

}  // namespace tavik::tool
