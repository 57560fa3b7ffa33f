/*
 * Turns the cached bytes of a memory view into rows of text pieces placed at character columns,
 * reusing one RenderedRow for every row. RenderScreen picks dump or disassembly rows by mode. For
 * disassembly it loads the register snapshot once through BeginDisassembly, then asks for rows in
 * address order, so a lui decoded on one row can pair with the next. Dump rows hold two pieces
 * (hex and characters); disassembly rows hold five (data, label, comment, mnemonic, operands),
 * with mnemonic and operands coloured by instruction category. ComposeLine flattens a row's pieces
 * into one blank-padded line.
 */
#include "memview/row_renderer.h"

#include <algorithm>

#include "disasm/text_append.h"
#include "memview/memory_view.h"
#include "memview/text_cells.h"

namespace tavik {

namespace {

// Indexed by the ViewMode number, so the order must stay Byte, HalfWord, Word, Disassembly.
constexpr std::string_view kHeaders[] = {
    "          +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  0123456789ABCDEF",
    "            +0   +2   +4   +6   +8   +A   +C   +E  0123456789ABCDEF",
    "                +0       +4       +8       +C  0123456789ABCDEF",
    " address  data     label           instruction                       comment              "
    "           ",
};
// 101 is the comment column plus its width, 69 + 32, so the header spans the whole disassembly
// row.
static_assert(kHeaders[3].size() == 101);

// Column starts of the disassembly pieces, in characters.
constexpr int kLabelColumn = 19;
// Each start is the one before plus its width: 19 + 16 = 35, 35 + 8 = 43, 43 + 26 = 69. The data
// piece is 1 + 8 + 1 + 8 + 1 = 19 when the address and word texts are 8 digits each, so the pieces
// abut.
constexpr int kMnemonicColumn = 35;
constexpr int kOperandsColumn = 43;
constexpr int kCommentColumn = 69;
constexpr int kLabelWidth = 16;
constexpr int kMnemonicWidth = 8;
constexpr int kOperandsWidth = 26;
constexpr int kCommentWidth = 32;

constexpr std::string_view kUnknownDigits = "????????";

// Bit i set when the byte at first + i is marked (i < count).
std::uint32_t MarkedBytes(std::span<const PsxAddress> marks, PsxAddress first,
                          std::uint32_t count) {
    // Needs `marks` sorted ascending and count at most 32; each bit shift is below count.
    std::uint32_t flags = 0;
    // lower_bound skips to the first mark at or above `first`. The 64-bit comparison keeps first +
    // count from wrapping for a line near FFFFFFFF.
    auto it = std::lower_bound(marks.begin(), marks.end(), first);
    for (; it != marks.end() && std::uint64_t{*it} < std::uint64_t{first} + count; ++it)
        flags |= 1u << (*it - first);
    return flags;
}

// Large Chars upper-cases the program's own text of the operands, never the
// label that stands for their target.
void UpperCaseAroundLabel(std::string& operands, const CDisassembler& disasm,
                          std::uint32_t target) {
    const auto label =
        target != kNoTargetAddress ? disasm.LookupLabel(target) : std::optional<std::string_view>{};
    // An empty label would match at position 0, so it counts as no label and everything is
    // upper-cased.
    const std::size_t at = label && !label->empty() ? operands.find(*label) : std::string::npos;
    if (at == std::string::npos) {
        cells::UpperCaseAscii(operands);
        return;
    }
    // The tail is taken first, then operands is cut to head plus label, and the head is
    // upper-cased in place before the tail is appended. Example: "v0, foo(v1)" with label "foo"
    // gives "V0, foo(V1)". Only the first occurrence of the label is spared.
    std::string tail = operands.substr(at + label->size());
    cells::UpperCaseAscii(tail);
    operands.resize(at + label->size());
    std::string head = operands.substr(0, at);
    cells::UpperCaseAscii(head);
    operands.replace(0, at, head);
    operands += tail;
}

// Resets a reused piece in place; clear keeps the string's capacity for the next row.
RowPiece& Piece(RenderedRow& row, std::size_t index, int column, int item) {
    RowPiece& piece = row.pieces[index];
    piece.column = column;
    piece.colorItem = item;
    piece.text.clear();
    return piece;
}

}  // namespace

std::string_view HeaderText(ViewMode mode) {
    return kHeaders[static_cast<int>(mode)];
}

RowColorGroup ColorGroupOf(ViewMode mode) {
    return IsDumpMode(mode) ? RowColorGroup::Dump : RowColorGroup::Disassembly;
}

int TextItemOf(ViewMode mode) {
    return IsDumpMode(mode) ? kDumpTextItem : kDisasmTextItem;
}

// Each is the hex piece's width plus two blanks: 9 + 16 × 3 = 57, 9 + 8 × 5 = 49, 9 + 4 × 9 = 45.
// ComposeLine fills the gap.
int CharacterColumn(ViewMode mode) {
    switch (mode) {
        case ViewMode::Byte:
            return 59;
        case ViewMode::HalfWord:
            return 51;
        case ViewMode::Word:
            return 47;
        case ViewMode::Disassembly:
            break;
    }
    return 0;
}

const RenderedRow& RowRenderer::DumpRow(ViewMode mode, const MemoryCache& cache, PsxAddress base,
                                        std::uint32_t lineOffset, const RowStyle& style) {
    row_.group = RowColorGroup::Dump;
    row_.pieceCount = 2;
    // OR rather than add: lineOffset is taken to lie within the bits that base leaves clear.
    const PsxAddress address = base | lineOffset;
    const std::uint32_t marked = MarkedBytes(style.marks, address, 16);
    const std::uint32_t unit = UnitSize(mode);
    const int digits = 2 * static_cast<int>(unit);

    std::string& hex = Piece(row_, 0, 0, kDumpTextItem).text;
    text::AppendHex(hex, address, 8);
    hex.push_back(' ');
    for (std::uint32_t at = 0; at < 16; at += unit) {
        // Covers the unit's bytes within the 16 mark bits. Example: a halfword at 6 gives 0b11 <<
        // 6, and one marked byte in it is enough for '>'.
        const std::uint32_t unitMask = ((1u << unit) - 1) << at;
        hex.push_back((marked & unitMask) != 0 ? '>' : ' ');
        std::uint32_t value = 0;
        bool known = true;
        // Bytes are joined little-endian: bytes 34 12 read as 1234. The loop stops at the first
        // unknown byte, and then the whole unit shows as question marks.
        for (std::uint32_t i = 0; i < unit && known; ++i) {
            const auto byte = cache.Byte(lineOffset + at + i);
            known = byte.has_value();
            if (known) value |= std::uint32_t{*byte} << (8 * i);
        }
        if (known)
            text::AppendHex(hex, value, digits);
        else
            hex.append(kUnknownDigits.substr(0, static_cast<std::size_t>(digits)));
    }
    // Upper-casing only affects the hex letters; '>' and '?' are unchanged.
    if (style.upperCase) cells::UpperCaseAscii(hex);

    std::string& chars = Piece(row_, 1, CharacterColumn(mode), kDumpTextItem).text;
    for (std::uint32_t i = 0; i < 16; ++i) {
        const auto byte = cache.Byte(lineOffset + i);
        // An unknown byte also gets the placeholder, so every one of the 16 bytes fills exactly
        // one cell.
        if (byte)
            cells::AppendByte(chars, *byte, style.placeholder);
        else
            chars.append(style.placeholder);
    }
    return row_;
}

void RowRenderer::BeginDisassembly(CDisassembler& disasm,
                                   const std::array<std::uint32_t, 32>& registers) {
    disasm.LoadRegisters(registers);
}

const RenderedRow& RowRenderer::DisassemblyRow(CDisassembler& disasm, const MemoryCache& cache,
                                               PsxAddress base, std::uint32_t offset,
                                               const RowStyle& style) {
    row_.group = RowColorGroup::Disassembly;
    row_.pieceCount = 5;
    // Rows always start on a word, whatever offset is passed.
    offset &= ~3u;
    const PsxAddress address = base | offset;
    const auto word = cache.Word(offset);
    if (word) {
        // Decode fills line_, and the disassembler keeps its pairing state for the next row.
        disasm.Decode(line_, address, *word);
    } else {
        // Nothing to decode, and no lui of ours may pair across the gap.
        disasm.PrimeWithPrevious(0);
        // Filled the same way Decode fills it, so the row layout below does not change for an
        // unknown word.
        line_.addressText.clear();
        text::AppendHex(line_.addressText, address, 8);
        line_.wordText.assign(kUnknownDigits);
        line_.mnemonic.clear();
        line_.operands.clear();
        line_.comment.clear();
        line_.category = InstructionCategory::Other;
    }

    std::string& data = Piece(row_, 0, 0, kDisasmTextItem).text;
    // One marker for the whole word, set if any of its four bytes is marked.
    data.push_back(MarkedBytes(style.marks, address, 4) != 0 ? '>' : ' ');
    data.append(line_.addressText);
    data.push_back(' ');
    data.append(line_.wordText);
    data.push_back(' ');
    if (style.upperCase) cells::UpperCaseAscii(data);

    std::string& label = Piece(row_, 1, kLabelColumn, kDisasmTextItem).text;
    // At the breakpoint the label is cut to 15 cells and '*' added, so the piece stays 16 wide.
    const bool atBreak = style.breakPc.has_value() && *style.breakPc == address;
    cells::AppendFitted(label, disasm.LookupLabel(address).value_or(std::string_view{}),
                        atBreak ? kLabelWidth - 1 : kLabelWidth);
    if (atBreak) label.push_back('*');

    std::string& comment = Piece(row_, 2, kCommentColumn, kDisasmTextItem).text;
    // A comment from the user's table wins over the disassembler's and is never upper-cased.
    const std::optional<std::string_view> userComment =
        style.comments != nullptr ? style.comments->FindCommentText(address) : std::nullopt;
    if (userComment) {
        cells::AppendFitted(comment, *userComment, kCommentWidth);
    } else {
        cells::AppendFitted(comment, line_.comment, kCommentWidth);
        // The label is searched in the already fitted text, so a label cut off by the width is not
        // found and the whole comment is upper-cased.
        if (style.upperCase) UpperCaseAroundLabel(comment, disasm, line_.target);
    }

    // The category number doubles as the colour item of mnemonic and operands.
    const int category = static_cast<int>(line_.category);
    std::string& mnemonic = Piece(row_, 3, kMnemonicColumn, category).text;
    cells::AppendFitted(mnemonic, line_.mnemonic, kMnemonicWidth);
    std::string& operands = Piece(row_, 4, kOperandsColumn, category).text;
    cells::AppendFitted(operands, line_.operands, kOperandsWidth);
    if (style.upperCase) {
        cells::UpperCaseAscii(mnemonic);
        UpperCaseAroundLabel(operands, disasm, line_.target);
    }
    return row_;
}

void RenderScreen(RowRenderer& renderer, const MemoryView& view, CDisassembler& disasm,
                  const std::array<std::uint32_t, 32>& registers, const RowStyle& style,
                  const std::function<void(int, const RenderedRow&)>& draw) {
    const std::uint32_t step = BytesPerLine(view.mode());
    if (view.mode() == ViewMode::Disassembly) {
        // Called once per screen, before any row, so the snapshot and pairing start fresh.
        renderer.BeginDisassembly(disasm, registers);
        // Aligned down to a word; each row is then 4 bytes further.
        const std::uint32_t first = view.viewStart() & ~3u;
        for (int row = 1; row <= view.lineCount(); ++row)
            draw(row, renderer.DisassemblyRow(disasm, view.cache(), view.base(),
                                              first + step * static_cast<std::uint32_t>(row - 1),
                                              style));
        return;
    }
    // Dump rows step 16 bytes from viewStart as it stands, without realigning.
    for (int row = 1; row <= view.lineCount(); ++row)
        draw(row, renderer.DumpRow(view.mode(), view.cache(), view.base(),
                                   view.viewStart() + step * static_cast<std::uint32_t>(row - 1),
                                   style));
}

void ComposeLine(const RenderedRow& row, std::string& out) {
    out.clear();
    std::array<const RowPiece*, 5> order{};
    std::size_t count = 0;
    for (const RowPiece& piece : row.Pieces()) order[count++] = &piece;
    // Pieces are stored in drawing order (comment before mnemonic), so they are sorted by column
    // to lay them out left to right.
    std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count),
              [](const RowPiece* a, const RowPiece* b) { return a->column < b->column; });
    int at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Only forward gaps are filled. A piece that starts before the current end is appended
        // right after it, never over it.
        if (order[i]->column > at) out.append(static_cast<std::size_t>(order[i]->column - at), ' ');
        out.append(order[i]->text);
        // Advances in cells, not bytes, so a three-byte katakana counts as one column.
        at = std::max(at, order[i]->column) + cells::Count(order[i]->text);
    }
}

}  // namespace tavik
