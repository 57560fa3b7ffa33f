#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Character cells of the editor's fixed-pitch text: one cell per UTF-8 code
// point. Columns are padded and cut in cells and never split a character.
namespace tavik::cells {

inline std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

inline int Count(std::string_view text) {
    int count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

// True when every byte is ASCII; eight bytes at a time, since nearly every
// text of a row is.
inline bool IsAscii(std::string_view text) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if ((word & 0x8080808080808080ull) != 0) return false;
    }
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    return true;
}

// `text` cut and padded with blanks to exactly `width` cells.
inline void AppendFitted(std::string& out, std::string_view text, int width) {
    const auto cells = static_cast<std::size_t>(width);
    const std::string_view head = text.substr(0, cells);
    if (IsAscii(head)) {
        out.append(head);
        out.append(cells - head.size(), ' ');
        return;
    }
    int used = 0;
    std::size_t i = 0;
    while (i < text.size() && used < width) {
        const std::size_t length =
            std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        out.append(text.data() + i, length);
        i += length;
        ++used;
    }
    out.append(static_cast<std::size_t>(width - used), ' ');
}

inline void UpperCaseAscii(std::string& text, std::size_t from = 0) {
    for (std::size_t i = from; i < text.size(); ++i)
        if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
}

// A console byte as one cell: printable ASCII as itself, half-width katakana
// (A1-DF) as U+FF61 onwards, anything else as the placeholder.
inline void AppendByte(std::string& out, std::uint8_t byte, std::string_view placeholder) {
    if (byte >= 0x20 && byte <= 0x7E) {
        out.push_back(static_cast<char>(byte));
    } else if (byte >= 0xA1 && byte <= 0xDF) {
        const unsigned code = 0xFF61u + (byte - 0xA1u);
        out.push_back(static_cast<char>(0xE0 | code >> 12));
        out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.append(placeholder);
    }
}

}  // namespace tavik::cells
