#include "results/cheat_lines.h"

#include <cstdio>

#include "protocol/memory_regions.h"

namespace tavik {

namespace {

constexpr int kBytesOfWidth[] = {1, 2, 4};

bool ReadHex(std::string_view digits, std::uint32_t& value) {
    value = 0;
    for (const char c : digits) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return false;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return true;
}

// `text` in double quotes. Built by appending: GCC 12 warns falsely about
// a literal + a temporary string.
std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted.append(text);
    quoted += '"';
    return quoted;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The parts of a code string, or false when a '+' stands without a part on
// one side.
bool SplitCode(std::string_view text, std::vector<std::string_view>& parts) {
    std::size_t at = 0;
    bool partWanted = false;  // after a '+'
    while (at < text.size()) {
        if (IsBlank(text[at])) {
            ++at;
            continue;
        }
        if (text[at] == '+') {
            if (parts.empty() || partWanted) return false;
            partWanted = true;
            ++at;
            continue;
        }
        const std::size_t start = at;
        while (at < text.size() && !IsBlank(text[at]) && text[at] != '+') ++at;
        parts.push_back(text.substr(start, at - start));
        partWanted = false;
    }
    return !partWanted;
}

// Main RAM offset of an address of k0, k1 or the plain offset, or false.
bool MainRamOffset(std::uint32_t address, std::uint32_t& offset) {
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

}  // namespace

std::string CodeLineText(const CodeLine& line, char separator) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X%c%04X", static_cast<unsigned>(line.head), separator,
                  static_cast<unsigned>(line.value));
    return text;
}

std::string CodeText(std::span<const CodeLine> lines) {
    std::string text;
    for (const CodeLine& line : lines) {
        if (!text.empty()) text += '+';
        text += CodeLineText(line, '+');
    }
    return text;
}

bool ParseCodeText(std::string_view text, std::vector<CodeLine>& lines, std::string& why) {
    std::vector<std::string_view> parts;
    if (!SplitCode(text, parts)) {
        why = "a '+' with nothing on one side";
        return false;
    }
    std::vector<CodeLine> read;
    for (std::size_t k = 0; k < parts.size(); k += 2) {
        const std::string_view head = parts[k];
        std::uint32_t headValue = 0;
        if (!ReadHex(head, headValue)) {
            why = "bad hex " + Quoted(head);
            return false;
        }
        if (head.size() != 8) {
            why = Quoted(head) + " is not 8 hex digits";
            return false;
        }
        if (k + 1 >= parts.size()) {
            why = std::string(head) + " has no value";
            return false;
        }
        const std::string_view value = parts[k + 1];
        std::uint32_t valueValue = 0;
        if (!ReadHex(value, valueValue)) {
            why = "bad hex " + Quoted(value);
            return false;
        }
        if (value.size() != 4) {
            why = Quoted(value) + " is not 4 hex digits";
            return false;
        }
        read.push_back({headValue, static_cast<std::uint16_t>(valueValue)});
    }
    lines = std::move(read);
    return true;
}

std::string CodeLineProblem(const CodeLine& line) {
    if (line.Type() != kByteWriteType && line.Type() != kHalfWriteType) return {};
    if (line.Offset() >= kMainRamSize)
        return CodeLineText(line) + " lies outside main RAM (000000-1FFFFF)";
    if (line.Type() == kByteWriteType && line.value > 0xFF)
        return CodeLineText(line) + " writes one byte but its value is over 00FF";
    return {};
}

CellFit CellToCodeLines(int widthCode, std::uint32_t address, std::uint32_t value,
                        std::vector<CodeLine>& lines) {
    const int size = kBytesOfWidth[widthCode == 0 || widthCode == 1 ? widthCode : 2];
    std::uint32_t offset = 0;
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
        if (size == 4) made.push_back({head + 2, static_cast<std::uint16_t>(value >> 16)});
    }
    lines = std::move(made);
    return CellFit::Ok;
}

CodeKind CodeLinesToCell(std::span<const CodeLine> lines, CodeCell& cell) {
    if (lines.empty()) return CodeKind::Empty;
    bool conditional = false;
    bool increment = false;
    bool slide = false;
    bool other = false;
    for (const CodeLine& line : lines) {
        const std::uint8_t type = line.Type();
        conditional |= IsConditional(type);
        increment |= IsIncrement(type);
        slide |= type == 0x50;
        other |= type != kByteWriteType && type != kHalfWriteType;
    }
    // A code is named after what keeps it off a result line first: a
    // condition before what it guards.
    if (conditional) return CodeKind::Conditional;
    if (increment) return CodeKind::Increment;
    if (slide) return CodeKind::Slide;
    if (other) return CodeKind::OtherType;

    const CodeLine& first = lines[0];
    if (lines.size() == 1 && first.Type() == kByteWriteType) {
        cell = {0, first.Offset(), first.value};
        return CodeKind::Cell;
    }
    if (lines.size() == 1 && first.Offset() % 2 == 0) {
        cell = {1, first.Offset(), first.value};
        return CodeKind::Cell;
    }
    if (lines.size() == 2 && first.Type() == kHalfWriteType && lines[1].Type() == kHalfWriteType) {
        const bool lowFirst = lines[1].Offset() == first.Offset() + 2;
        const CodeLine& low = lowFirst ? first : lines[1];
        const CodeLine& high = lowFirst ? lines[1] : first;
        if (high.Offset() == low.Offset() + 2 && low.Offset() % 4 == 0) {
            cell = {2, low.Offset(), std::uint32_t{low.value} | (std::uint32_t{high.value} << 16)};
            return CodeKind::Cell;
        }
    }
    return CodeKind::NotOneCell;
}

}  // namespace tavik
