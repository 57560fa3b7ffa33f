/*
 * Turns the bytes of an aligned interval into the text of an export. In dump modes each 16 bytes
 * become a line of address, hex units and an optional character column; in Disassembly each word
 * becomes a line decoded in order by a copied disassembler. AlignInterval widens the user's bounds
 * to whole lines first, and IntervalText walks the bytes in steps of the line size, dropping any
 * trailing partial line. Labels, operands and comments go through the CP932 converter and
 * AppendFitted, so fixed columns line up by bytes in the file's code page.
 */
#include "interval/interval_text.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "disasm/disasm_line.h"
#include "disasm/text_append.h"
#include "memview/text_cells.h"

namespace tavik {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kLabelWidth = 16;
constexpr std::size_t kMnemonicWidth = 8;
constexpr std::size_t kOperandsWidth = 26;
// Control bytes in the character column: a half-width middle dot in the
// Japanese code page the file is read with.
constexpr char kControlByte = static_cast<char>(0xA5);

std::uint32_t LittleEndian(std::span<const std::uint8_t> bytes, std::size_t at,
                           std::uint32_t size) {
    std::uint32_t value = 0;
    // The byte at `at` is the lowest, so bytes 78 56 34 12 with size 4 give 0x12345678. The caller
    // keeps at + size within the span.
    for (std::uint32_t i = 0; i < size; ++i) value |= std::uint32_t{bytes[at + i]} << (8 * i);
    return value;
}

// A lead byte of a two-byte Shift-JIS character.
bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// A text of the tables in the file's code page. ASCII, most of a listing, is
// the same in both and skips the conversion.
std::string_view InCp932(std::string_view utf8, Cp932Encoder toCp932, std::string& converted) {
    // The returned view may point into `converted`, which each call reuses, so it is valid only
    // until the next conversion.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; })) return utf8;
    converted = toCp932(utf8);
    return converted;
}

// `text` (CP932) cut and blank-padded to exactly `width` bytes; a cut never
// splits a two-byte character (a blank takes the half that does not fit).
void AppendFitted(std::string& out, std::string_view text, std::size_t width) {
    std::size_t used = 0;
    while (used < text.size()) {
        // A lead byte that is the text's last byte counts as one byte, so a cut-off pair is never
        // read past the end.
        const std::size_t length =
            IsLeadByte(static_cast<unsigned char>(text[used])) && used + 1 < text.size() ? 2 : 1;
        if (used + length > width) break;
        used += length;
    }
    out.append(text.substr(0, used));
    // For example, "abc" at width 8 becomes "abc" and five blanks. A two-byte character starting
    // at byte 15 of width 16 is left out, and a blank fills byte 15.
    out.append(width - used, ' ');
}

void AppendDumpLine(std::string& out, const IntervalStyle& style, PsxAddress address,
                    std::span<const std::uint8_t> line) {
    const std::size_t from = out.size();
    const std::uint32_t unit = UnitSize(style.mode);
    // Two hex digits per byte of the unit, so a 4-byte unit prints 8 digits and the 16-byte line
    // holds 4 of them.
    const int digits = 2 * static_cast<int>(unit);
    text::AppendHex(out, address, 8);
    out.push_back(' ');
    for (std::uint32_t at = 0; at < 16; at += unit) {
        out.push_back(' ');
        text::AppendHex(out, LittleEndian(line, at, unit), digits);
    }
    // Applied from `from` so only this line's address and hex digits change. It runs before the
    // character column is appended, so the console's bytes stay as they are.
    if (style.upperCase) cells::UpperCaseAscii(out, from);
    if (style.columns.characters) {
        out.append("  ");
        for (const std::uint8_t byte : line)
            out.push_back(byte < 0x20 ? kControlByte : static_cast<char>(byte));
    }
    out.append(kLineEnd);
}

// The operands with Large Chars: a label the decoder put in place of an
// address is the user's text and keeps its letters.
void UpperCaseOperands(std::string& operands, const DisasmLine& line, const CDisassembler& disasm) {
    std::size_t end = operands.size();
    // An li's target is a value and not an address, so its whole operand text is upper-cased.
    // Otherwise only a label the decoder placed at the end of the operands is spared.
    if (line.target != kNoTargetAddress && line.mnemonic != "li") {
        const std::optional<std::string_view> label = disasm.LookupLabel(line.target);
        if (label && std::string_view(operands).ends_with(*label)) end -= label->size();
    }
    for (std::size_t i = 0; i < end; ++i)
        if (operands[i] >= 'a' && operands[i] <= 'z')
            operands[i] = static_cast<char>(operands[i] - 'a' + 'A');
}

}  // namespace

IntervalSpan AlignInterval(ViewMode mode, PsxAddress start, PsxAddress end) {
    const std::uint32_t mask = IsDumpMode(mode) ? 0xF : 0x3;
    const PsxAddress first = start & ~mask;
    const PsxAddress last = end | mask;
    return {first, last - first + 1};
}

std::string IntervalText(const IntervalStyle& style, PsxAddress start,
                         std::span<const std::uint8_t> bytes, const CDisassembler& disasm,
                         const std::array<std::uint32_t, 32>& registers, Cp932Encoder toCp932) {
    std::string out;
    if (IsDumpMode(style.mode)) {
        out.reserve(bytes.size() / 16 * 80);
        for (std::size_t at = 0; at + 16 <= bytes.size(); at += 16)
            AppendDumpLine(out, style, start + static_cast<std::uint32_t>(at),
                           bytes.subspan(at, 16));
        return out;
    }

    // A copy, so loading the registers and the state carried between consecutive decodes never
    // touch the caller's disassembler.
    CDisassembler decoder = disasm;
    decoder.LoadRegisters(registers);
    DisasmLine line;
    std::string field;
    std::string converted;
    const IntervalColumns& columns = style.columns;
    out.reserve(bytes.size() / 4 * 96);
    // Words must be decoded in address order for the lui pairing to see the line below.
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        const PsxAddress address = start + static_cast<std::uint32_t>(at);
        const std::uint32_t word = LittleEndian(bytes, at, 4);
        decoder.Decode(line, address, word);

        const std::size_t from = out.size();
        if (columns.address) {
            out.append(line.addressText);
            out.push_back(' ');
        }
        if (columns.data) {
            out.append(line.wordText);
            out.push_back(' ');
        }
        // Runs before the label is appended, so only the address and word texts of this line are
        // upper-cased.
        if (style.upperCase) cells::UpperCaseAscii(out, from);
        if (columns.label) {
            const std::string_view label = decoder.LookupLabel(address).value_or("");
            AppendFitted(out, InCp932(label, toCp932, converted), kLabelWidth);
        }
        if (columns.instruction) {
            field = line.mnemonic;
            if (style.upperCase) cells::UpperCaseAscii(field);
            AppendFitted(out, field, kMnemonicWidth);
            field = line.operands;
            if (style.upperCase) UpperCaseOperands(field, line, decoder);
            AppendFitted(out, InCp932(field, toCp932, converted), kOperandsWidth);
        }
        if (columns.comment) {
            const std::optional<std::string_view> own =
                style.comments != nullptr ? style.comments->FindCommentText(address) : std::nullopt;
            out.append(InCp932(own ? *own : std::string_view(line.comment), toCp932, converted));
        }
        out.append(kLineEnd);
    }
    return out;
}

}  // namespace tavik
