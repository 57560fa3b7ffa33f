/*
 * Turns each decoded word into the text line the listing search tests, matches blank-separated
 * tokens in order, and walks the region word by word. ScanListing reads through SearchBlocks and
 * loads the link's registers into the editor's disassembler. It primes the lui pairing, decodes
 * each word, builds its line from the chosen columns, and stops at a match, at the region's end or
 * on a cancel. The pattern history is kept alongside.
 */
#include "memsearch/memory_search_listing.h"

#include "disasm/text_append.h"
#include "memsearch/memory_search_blocks.h"

namespace tavik {

namespace {

// Words between two questions to the cancel callback: 1 KB of code.
constexpr std::uint32_t kListingPollStride = SearchBlocks::kBlockSize / 4;

void UpperCaseAscii(std::string& text, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
        if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
}

bool On(const ListingColumns& columns, ListingColumn column) {
    return columns[static_cast<std::size_t>(column)];
}

}  // namespace

// Example: {"a","b",...} becomes {"a","a","b",...}, so entry 1 then repeats entry 0.
void RememberListingPattern(ListingSearchState& state) {
    auto& history = state.history;
    if (history[0] == history[1]) return;
    for (std::size_t i = kListingHistorySize - 1; i > 0; --i) history[i] = history[i - 1];
}

std::vector<std::string> ListingHistoryItems(const ListingSearchState& state) {
    std::vector<std::string> items;
    // Entry 0 is the current pattern and is not listed.
    for (std::size_t i = 1; i < kListingHistorySize && !state.history[i].empty(); ++i)
        items.push_back(state.history[i]);
    return items;
}

void BuildListingLine(std::string& out, const ListingColumns& columns, const ListingText& shown,
                      PsxAddress address, std::uint32_t word, const DisasmLine& line) {
    out.clear();
    if (On(columns, ListingColumn::Address)) {
        text::AppendHex(out, address, 8);
        out.push_back(' ');
    }
    if (On(columns, ListingColumn::Data)) {
        text::AppendHex(out, word, 8);
        out.push_back(' ');
    }
    // Only the address and data hex are upper-cased here, before the label is appended.
    if (shown.upperCase) UpperCaseAscii(out, 0, out.size());
    if (On(columns, ListingColumn::Label)) {
        if (const auto label = shown.disasm.LookupLabel(address)) {
            out.append(*label);
            out.push_back(' ');
        }
    }
    if (On(columns, ListingColumn::Instruction)) {
        const std::size_t start = out.size();
        out.append(line.mnemonic);
        out.push_back(' ');
        out.append(line.operands);
        if (shown.upperCase) {
            // A branch, jump or address operand may end in the target's
            // label, which keeps its own letters.
            std::size_t end = out.size();
            // Only a target label at the very end of the operands is kept out of the upper-casing.
            if (line.target != kNoTargetAddress) {
                const auto label = shown.disasm.LookupLabel(line.target);
                if (label && std::string_view(line.operands).ends_with(*label))
                    end -= label->size();
            }
            UpperCaseAscii(out, start, end);
        }
        out.push_back(' ');
    }
    if (On(columns, ListingColumn::Comment) && shown.comments != nullptr) {
        if (const auto comment = shown.comments->FindCommentText(address)) out.append(*comment);
    }
}

// Example: with the line "lw v0, 4(sp)", the pattern "lw sp" matches but "sp lw" does not, because
// "lw" is looked for only after "sp" ends. In the same way, "aa aa" needs two separate
// occurrences.
bool ListingLineMatches(std::string_view line, std::string_view pattern) {
    std::size_t from = 0;
    std::size_t at = 0;
    bool any = false;
    // Runs of blanks are skipped, so a pattern of blanks only leaves any false.
    while ((at = pattern.find_first_not_of(' ', at)) != std::string_view::npos) {
        std::size_t end = pattern.find(' ', at);
        if (end == std::string_view::npos) end = pattern.size();
        const std::string_view token = pattern.substr(at, end - at);
        const std::size_t found = line.find(token, from);
        if (found == std::string_view::npos) return false;
        from = found + token.size();
        any = true;
        at = end;
    }
    return any;
}

SearchResult ScanListing(const ScanRange& range, std::uint32_t caret, ListingDirection direction,
                         std::string_view pattern, const ListingColumns& columns,
                         const ListingText& text, const std::array<std::uint32_t, 32>& registers,
                         const SearchCancel& cancel) {
    bool anyColumn = false;
    for (const bool on : columns) anyColumn = anyColumn || on;
    // With no column chosen nothing could match, so the result is NotFound.
    if (!anyColumn) return {};

    const bool down = direction == ListingDirection::Down;
    // Both are aligned down to words: an end bound of 0x3FF gives 0x3FC as the last word.
    const std::uint32_t lastWord = range.endBound & ~3u;
    std::uint32_t at = caret & ~3u;
    // Going down from the last word, or up from word 0 (caret 0 to 3), there is nothing to test.
    if (down ? at >= lastWord : caret <= 3) return {};

    CDisassembler& disasm = text.disasm;
    disasm.LoadRegisters(registers);
    SearchBlocks blocks(range);
    if (down) {
        if (!blocks.Cover(at, at + 3)) return {SearchOutcome::ReadFailed};
        // Forwards, the caret's word primes once; after that the words decode in address order.
        disasm.PrimeWithPrevious(blocks.Word(at));
    }

    DisasmLine line;
    std::string listing;
    CancelPoll poll(cancel, kListingPollStride);
    for (;;) {
        // Stepping before testing leaves the caret's word untested.
        at = down ? at + 4 : at - 4;
        // Backwards the word before is read first: it primes the lui pairing.
        const std::uint32_t first = !down && at != 0 ? at - 4 : at;
        if (!blocks.Cover(first, at + 3)) return {SearchOutcome::ReadFailed};
        // Backwards nothing pairs across the gap from the word decoded last.
        if (!down) disasm.PrimeWithPrevious(at != 0 ? blocks.Word(at - 4) : 0);
        const std::uint32_t word = blocks.Word(at);
        const PsxAddress address = range.base | at;
        disasm.Decode(line, address, word);
        BuildListingLine(listing, columns, text, address, word, line);
        if (ListingLineMatches(listing, pattern)) return {SearchOutcome::Found, at};
        // The end check follows the test, so the last word is tested too.
        if (at == (down ? lastWord : 0)) return {};
        // Cancel is asked on every 256th step.
        if (poll.Stop()) return {SearchOutcome::Cancelled};
    }
}

}  // namespace tavik
