/*
 * Converts between code strings, code lines and the single memory cell of a result line.
 * ReadCodeText splits a string and reads it as head/value pairs, while CodeText and CodeLineText
 * write lines back. CellToCodeLines builds the 30 or 80 lines for a cell. CodeLinesToCell goes the
 * other way, returning the first reason in a fixed priority when the lines are not one cell.
 * Addresses are kept in the line heads as 24-bit main-RAM offsets.
 */
#include "results/cheat_lines.h"

#include "numbers/hex_digits.h"
#include "protocol/memory_regions.h"

namespace tavik {

namespace {

// Indexed by width code: 0 is a byte, 1 a half word, 2 a word.
constexpr int kBytesOfWidth[] = {1, 2, 4};
constexpr std::size_t kHeadDigits = 8;
constexpr std::size_t kValueDigits = 4;

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// `digits` of `size` hex digits, or false.
bool ReadHex(std::string_view digits, std::size_t size, std::uint32_t& value) {
    if (digits.size() != size) return false;
    value = 0;
    for (const char c : digits) {
        if (!IsHexDigit(c)) return false;
        // c & ~0x20 clears the lower-case bit, so 'a' and 'A' both give 10; for example, "03e7"
        // reads as 0x3E7.
        const int digit = c <= '9' ? c - '0' : (c & ~0x20) - 'A' + 10;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return true;
}

// The parsers part codes at any of these; downloaded files use them all.
bool IsSeparator(char c) {
    return c == '+' || c == ' ' || c == '\t' || c == ':' || c == '-';
}

std::vector<std::string_view> SplitParts(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    while (at < text.size()) {
        if (IsSeparator(text[at])) {
            ++at;
            continue;
        }
        const std::size_t start = at;
        while (at < text.size() && !IsSeparator(text[at])) ++at;
        parts.push_back(text.substr(start, at - start));
    }
    return parts;
}

// Hex digits with '?' or 'X' standing for some: a value left to the user.
bool IsPlaceholder(std::string_view part) {
    bool blank = false;
    for (const char c : part) {
        const bool fill = c == '?' || c == 'X';
        if (!fill && !IsHexDigit(c)) return false;
        // Only a part with at least one fill character counts. Lower-case 'x' is not a hex digit,
        // so such a part is refused here and read as Unreadable later.
        blank |= fill;
    }
    return blank;
}

// Main RAM offset of an address of k0, k1 or the plain offset, or false.
bool MainRamOffset(std::uint32_t address, std::uint32_t& offset) {
    // The top three bits pick the MIPS segment: 0 is the plain offset, 4 is kseg0 (0x80000000) and
    // 5 is kseg1 (0xA0000000). For example, 0x8009C6E4 gives segment 4 and offset 0x09C6E4.
    const std::uint32_t segment = address >> 29;
    if (segment != 0 && segment != 4 && segment != 5) return false;
    offset = address & 0x1FFFFFFF;
    return offset < kMainRamSize;
}

bool IsConditional(std::uint8_t type) {
    return (type >= 0xD0 && type <= 0xD3) || (type >= 0xE0 && type <= 0xE3);
}

bool IsIncrement(std::uint8_t type) {
    return type == 0x10 || type == 0x11 || type == 0x20 || type == 0x21;
}

// Of the lines' types, what keeps them off a result line first; Cell when
// all are 30 and 80.
CodeKind TypeKind(std::span<const CodeLine> lines) {
    bool conditional = false;
    bool increment = false;
    bool slide = false;
    bool other = false;
    // Every line is scanned before any answer, so a conditional anywhere wins over an increment
    // seen earlier; only the order of the checks below sets the priority.
    for (const CodeLine& line : lines) {
        const std::uint8_t type = line.Type();
        conditional |= IsConditional(type);
        increment |= IsIncrement(type);
        slide |= type == 0x50;
        other |= type != kByteWriteType && type != kHalfWriteType;
    }
    if (conditional) return CodeKind::Conditional;
    if (increment) return CodeKind::Increment;
    if (slide) return CodeKind::Slide;
    if (other) return CodeKind::OtherType;
    return CodeKind::Cell;
}

// 30 and 80 lines that cannot be written as they stand.
CodeKind LineKind(std::span<const CodeLine> lines) {
    // The value check runs over every line before the offset check, so a 30 line over 00FF is
    // Unreadable even when another line lies outside main RAM.
    for (const CodeLine& line : lines)
        if (line.Type() == kByteWriteType && line.value > 0xFF) return CodeKind::Unreadable;
    for (const CodeLine& line : lines)
        if (line.Offset() >= kMainRamSize) return CodeKind::OutsideMainRam;
    return CodeKind::Cell;
}

}  // namespace

std::string CodeLineText(const CodeLine& line) {
    return Hex8Digits(line.head) + " " + Hex4Digits(line.value);
}

std::string CodeText(std::span<const CodeLine> lines) {
    std::string text;
    for (const CodeLine& line : lines) {
        if (!text.empty()) text += '+';
        text += CodeLineText(line);
    }
    return text;
}

CodeKind ReadCodeText(std::string_view text, std::vector<CodeLine>& lines) {
    const std::vector<std::string_view> parts = SplitParts(text);
    bool placeholder = false;
    for (const std::string_view part : parts) {
        // SplitParts never yields an empty part, so front() is valid. A '$' part returns at once,
        // so Encrypted wins over a placeholder seen before it.
        if (part.front() == '$') return CodeKind::Encrypted;
        placeholder |= IsPlaceholder(part);
    }
    if (placeholder) return CodeKind::Placeholder;
    std::vector<CodeLine> read;
    // Parts are taken in pairs; an odd count leaves a head without a value, which is Unreadable.
    for (std::size_t k = 0; k < parts.size(); k += 2) {
        std::uint32_t head = 0;
        std::uint32_t value = 0;
        if (k + 1 >= parts.size() || !ReadHex(parts[k], kHeadDigits, head) ||
            !ReadHex(parts[k + 1], kValueDigits, value))
            return CodeKind::Unreadable;
        read.push_back({head, static_cast<std::uint16_t>(value)});
    }
    // The lines are built in read first so that lines stays untouched on every failure. An empty
    // text gives no parts, sets lines empty and returns Cell.
    lines = std::move(read);
    return CodeKind::Cell;
}

CellFit CellToCodeLines(int widthCode, std::uint32_t address, std::uint32_t value,
                        std::vector<CodeLine>& lines) {
    // Any width code other than 0 and 1 is treated as a word.
    const int size = kBytesOfWidth[widthCode == 0 || widthCode == 1 ? widthCode : 2];
    std::uint32_t offset = 0;
    // The check covers the cell's last byte, so a word starting less than 4 bytes before the end
    // of main RAM is refused.
    if (!MainRamOffset(address, offset) || offset + static_cast<std::uint32_t>(size) > kMainRamSize)
        return CellFit::OutsideMainRam;
    if (offset % static_cast<std::uint32_t>(size) != 0) return CellFit::Unaligned;
    std::vector<CodeLine> made;
    if (size == 1) {
        made.push_back({(std::uint32_t{kByteWriteType} << 24) | offset,
                        static_cast<std::uint16_t>(value & 0xFF)});
    } else {
        const std::uint32_t head = (std::uint32_t{kHalfWriteType} << 24) | offset;
        made.push_back({head, static_cast<std::uint16_t>(value & 0xFFFF)});
        // A word is two 80 lines, low half first: value 0x12345678 at offset 0x010000 gives
        // 80010000 5678, then 80010002 1234.
        if (size == 4) made.push_back({head + 2, static_cast<std::uint16_t>(value >> 16)});
    }
    lines = std::move(made);
    return CellFit::Ok;
}

CodeKind CodeLinesToCell(std::span<const CodeLine> lines, CodeCell& cell) {
    if (lines.empty()) return CodeKind::NoCode;
    if (const CodeKind kind = TypeKind(lines); kind != CodeKind::Cell) return kind;
    if (const CodeKind kind = LineKind(lines); kind != CodeKind::Cell) return kind;

    const CodeLine& first = lines[0];
    if (lines.size() == 1 && first.Type() == kByteWriteType) {
        cell = {0, first.Offset(), first.value};
        return CodeKind::Cell;
    }
    // TypeKind has left only 30 and 80 lines, so a single line that is not 30 is an 80 half word.
    if (lines.size() == 1) {
        if (first.Offset() % 2 != 0) return CodeKind::Unaligned;
        cell = {1, first.Offset(), first.value};
        return CodeKind::Cell;
    }
    if (lines.size() == 2 && first.Type() == kHalfWriteType && lines[1].Type() == kHalfWriteType) {
        // The two lines may come in either order. For 80010002 1234 then 80010000 5678, lowFirst
        // is false and low is the second line, so the cell is the word 0x12345678 at 0x010000.
        const bool lowFirst = lines[1].Offset() == first.Offset() + 2;
        const CodeLine& low = lowFirst ? first : lines[1];
        const CodeLine& high = lowFirst ? lines[1] : first;
        if (high.Offset() == low.Offset() + 2) {
            if (low.Offset() % 4 != 0) return CodeKind::Unaligned;
            cell = {2, low.Offset(), std::uint32_t{low.value} | (std::uint32_t{high.value} << 16)};
            return CodeKind::Cell;
        }
    }
    // Reached by three or more lines, a 30 line mixed with an 80 line, or two 80 lines not two
    // bytes apart, the same offset included.
    return CodeKind::SeveralValues;
}

}  // namespace tavik
