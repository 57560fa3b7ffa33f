#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

// The code lines emulators take for a PlayStation game: "TTaaaaaa dddd", a
// type byte, a 24-bit offset in main RAM and a 16-bit value. A result line's
// cell is written by 30 (one byte), 80 (a half word) or two 80 lines (a
// word: the low half at the address, the high half at address + 2).
inline constexpr std::uint8_t kByteWriteType = 0x30;
inline constexpr std::uint8_t kHalfWriteType = 0x80;

struct CodeLine {
    std::uint32_t head = 0;  // the type byte, then the 24-bit offset
    std::uint16_t value = 0;

    std::uint8_t Type() const { return static_cast<std::uint8_t>(head >> 24); }
    std::uint32_t Offset() const { return head & 0xFFFFFF; }
    bool operator==(const CodeLine&) const = default;
};

// "8009C6E4 03E7": upper-case hex, a blank between the two parts.
std::string CodeLineText(const CodeLine& line);
// The lines joined as one code string, "8009C6E4 03E7+8009C6E6 0000": the
// form every emulator's code parser takes (some split codes at '+' only and
// refuse "8009C6E4+03E7").
std::string CodeText(std::span<const CodeLine> lines);

// What becomes of a code on import: one cell of a result line, or the one
// reason it stays off the list. In the order an import's message counts them.
enum class CodeKind {
    Cell,
    Placeholder,     // '?' or 'X' for digits the user fills in ("8009C6E4 00??")
    Encrypted,       // a part starting with '$'
    Unreadable,      // parts that are not 8-digit heads and 4-digit values in turn,
                     // a 30 line's value over 00FF, a number that is not one
    Conditional,     // D0-D3, E0-E3
    Increment,       // 10, 11, 20, 21
    Slide,           // 50
    OtherType,       // any other type but 30 and 80
    OutsideMainRam,  // a 30 or 80 line past 1FFFFF
    SeveralValues,   // 30 and 80 lines that are not one byte, half word or word
    Unaligned,       // a half word on an odd offset, a word off a 4-byte one
    NoCode,          // an empty code, or no code at all
    PastCount,       // numbered past "cheats = N": emulators never read it
};
inline constexpr int kCodeKindCount = static_cast<int>(CodeKind::PastCount) + 1;

// Reads a code string as the emulators' code parsers do: parts parted by
// '+', blanks, ':' or '-', 8-digit heads and 4-digit values in turn, hex
// digits in either case; an empty string gives no lines. Cell with `lines`
// set when it reads (CodeLinesToCell then tells what they are); Placeholder,
// Encrypted or Unreadable, `lines` left alone, when the parsers would drop
// the code.
CodeKind ReadCodeText(std::string_view text, std::vector<CodeLine>& lines);

// Whether a result line's cell can become code lines.
enum class CellFit {
    Ok,
    OutsideMainRam,  // some byte of the cell lies outside 000000-1FFFFF
    Unaligned,       // a half word on an odd offset, a word off a 4-byte one
};

// The cell of a result line with width code `widthCode` (0, 1, 2) at
// `address` (the line's address: main RAM through k0 or k1, or the plain
// offset) holding `value` (taken with the width's bits) as code lines.
// `lines` is set only when the cell fits.
CellFit CellToCodeLines(int widthCode, std::uint32_t address, std::uint32_t value,
                        std::vector<CodeLine>& lines);

struct CodeCell {
    int widthCode = 0;
    std::uint32_t offset = 0;  // in main RAM
    std::uint32_t value = 0;
    bool operator==(const CodeCell&) const = default;
};

// `cell` is set, and Cell returned, when the lines are one cell: a 30 line
// (byte), an 80 line on an even offset (half word), or two 80 lines on a
// 4-byte offset a and a + 2 (word, in either order). Else the first reason
// that keeps them off a result line: a condition before what it guards, a
// line's type before its address, its address before the lines' shape.
CodeKind CodeLinesToCell(std::span<const CodeLine> lines, CodeCell& cell);

}  // namespace tavik
