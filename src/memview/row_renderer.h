#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "disasm/disasm_line.h"
#include "disasm/disassembler.h"
#include "memview/comment_lookup.h"
#include "memview/memory_cache.h"
#include "memview/view_mode.h"

namespace tavik {

class MemoryView;

// The colour group a row is painted from: "ダンプリスト" in the dump modes,
// "逆アセンブル" in Disassembly. Item 0 of each is the background.
enum class RowColorGroup { Dump, Disassembly };

inline constexpr int kDumpTextItem = 1;    // every dump text
inline constexpr int kDisasmTextItem = 7;  // address/data, label, comment (and the header)

// One piece of text the window draws at a character column, in an item of the
// row's colour group. UTF-8; every code point is one character cell.
struct RowPiece {
    int column = 0;
    int colorItem = kDumpTextItem;
    std::string text;
};

// A painted row as pieces in drawing order. The renderer reuses one of these
// row after row, so the strings keep their capacity.
struct RenderedRow {
    RowColorGroup group = RowColorGroup::Dump;
    std::array<RowPiece, 5> pieces;
    std::size_t pieceCount = 0;

    std::span<const RowPiece> Pieces() const { return {pieces.data(), pieceCount}; }
};

// What a row needs beyond the bytes.
struct RowStyle {
    bool upperCase = false;
    // Drawn for a byte the character column cannot show, and for an unknown one.
    std::string_view placeholder = ".";
    std::span<const PsxAddress> marks;  // full addresses, sorted ascending
    std::optional<PsxAddress> breakPc;  // the address of the last breakpoint hit, if any
    const CommentLookup* comments = nullptr;
};

// Row 0 of each mode.
std::string_view HeaderText(ViewMode mode);
RowColorGroup ColorGroupOf(ViewMode mode);
// The text item of the header and of the plain columns.
int TextItemOf(ViewMode mode);
// Where the character column of a dump row starts: 59, 51, 47 (0 in Disassembly).
int CharacterColumn(ViewMode mode);

// Builds rows exactly as they are painted, from the cache alone: painting
// never touches the link. Unknown bytes read "??" ("????", "????????" for a
// value with an unknown byte).
class RowRenderer {
  public:
    // The dump line at `lineOffset` (a multiple of 16) of the region at `base`.
    const RenderedRow& DumpRow(ViewMode mode, const MemoryCache& cache, PsxAddress base,
                               std::uint32_t lineOffset, const RowStyle& style);

    // Starts a screen of disassembly: the register snapshot for branch
    // conditions, and no lui pending from earlier decodes.
    void BeginDisassembly(CDisassembler& disasm, const std::array<std::uint32_t, 32>& registers);
    // The line of the word at `offset`. Call in address order after
    // BeginDisassembly, so a lui pairs with the line below it.
    const RenderedRow& DisassemblyRow(CDisassembler& disasm, const MemoryCache& cache,
                                      PsxAddress base, std::uint32_t offset, const RowStyle& style);

  private:
    DisasmLine line_;
    RenderedRow row_;
};

// Every data row of the view's screen, top to bottom, as draw(row, pieces)
// with row 1 the first line under the header.
void RenderScreen(RowRenderer& renderer, const MemoryView& view, CDisassembler& disasm,
                  const std::array<std::uint32_t, 32>& registers, const RowStyle& style,
                  const std::function<void(int, const RenderedRow&)>& draw);

// The row as one line of text, every piece at its column with blanks between
// (the terminal's way to show a row).
void ComposeLine(const RenderedRow& row, std::string& out);

}  // namespace tavik
