#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "disasm/disasm_line.h"
#include "disasm/disassembler.h"
#include "memsearch/memory_search_scan.h"
#include "memview/comment_lookup.h"

namespace tavik {

// The columns a listing line is made of, in the order of the dialog's check
// boxes.
enum class ListingColumn : std::size_t { Address, Data, Label, Instruction, Comment };
using ListingColumns = std::array<bool, 5>;
inline constexpr ListingColumns kDefaultListingColumns{false, false, true, true, false};

enum class ListingDirection : int { Up = 0, Down = 1 };  // towards lower / higher addresses

inline constexpr std::size_t kListingHistorySize = 10;

// The listing search of one editor window. Entry 0 of the history is the
// pattern F3 and Shift+F3 look for; 1 to 9 are earlier ones, newest first.
struct ListingSearchState {
    std::array<std::string, kListingHistorySize> history;
    ListingColumns columns = kDefaultListingColumns;
    ListingDirection direction = ListingDirection::Down;

    bool PatternSet() const { return !history[0].empty(); }
};

// After a listing search from the dialog found something: unless entry 0
// repeats entry 1, every entry moves down one place (entry 9 drops out) and
// entry 0 stays.
void RememberListingPattern(ListingSearchState& state);
// The dialog's list: entries 1 to 9 up to the first empty one.
std::vector<std::string> ListingHistoryItems(const ListingSearchState& state);

// What a listing line shows beyond the instruction word: the labels come
// through the disassembler (SetLabels), the comments from the comment table.
// With upperCase the address, data word, mnemonic and operands are upper case
// as the editor shows them; label and comment texts are never changed.
struct ListingText {
    CDisassembler& disasm;
    const CommentLookup* comments = nullptr;
    bool upperCase = false;
};

// The searched line of one decoded word, from the chosen columns in this
// order: "%08x " address, "%08x " word, label and a blank (when there is one),
// mnemonic, blank, operands, blank, the comment (when there is one).
void BuildListingLine(std::string& out, const ListingColumns& columns, const ListingText& shown,
                      PsxAddress address, std::uint32_t word, const DisasmLine& line);

// The pattern's blank-separated tokens occur in the line in their order, each
// after the end of the one before; case counts. A pattern without tokens
// matches nothing.
bool ListingLineMatches(std::string_view line, std::string_view pattern);

// The next word from the caret's word in `direction` whose listing line
// matches (the caret's own word is never tested). Decodes in address order
// where it can: forwards the word before primes the lui pairing once,
// backwards before every word. `registers` are the link's register block for
// the branch conditions.
SearchResult ScanListing(const ScanRange& range, std::uint32_t caret, ListingDirection direction,
                         std::string_view pattern, const ListingColumns& columns,
                         const ListingText& text, const std::array<std::uint32_t, 32>& registers,
                         const SearchCancel& cancel);

}  // namespace tavik
