#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "disasm/disassembler.h"
#include "memview/comment_lookup.h"
#include "memview/view_mode.h"
#include "protocol/memory_regions.h"

namespace tavik {

// The columns of an interval export, as the Save Interval dialog's boxes
// choose them. Address and instruction have boxes that are always disabled,
// so they stay on in the editor.
struct IntervalColumns {
    bool address = true;      // Disassembly
    bool data = true;         // Disassembly: the instruction word
    bool label = true;        // Disassembly
    bool instruction = true;  // Disassembly: mnemonic and operands
    bool comment = true;      // Disassembly
    bool characters = true;   // dump views: the character column
};

// The interval as whole lines of the mode: words in Disassembly, 16-byte
// lines in the dump views.
struct IntervalSpan {
    PsxAddress start = 0;
    std::uint32_t length = 0;
};
IntervalSpan AlignInterval(ViewMode mode, PsxAddress start, PsxAddress end);

struct IntervalStyle {
    ViewMode mode = ViewMode::Byte;
    bool upperCase = false;  // "Large Chars"
    IntervalColumns columns;
    const CommentLookup* comments = nullptr;
};

// UTF-8 to CP932, a character CP932 has none for as "?": Utf8ToCp932, which
// lives in a layer above this one.
using Cp932Encoder = std::string (*)(std::string_view utf8);

// The export's bytes, each line ending "\r\n". `bytes` are the console's bytes
// from `start` (the aligned span's). The file is read as CP932: the character
// column is the console's bytes as they are, and the labels and comments the
// tables give as UTF-8 (in their columns, in the operands and in the
// decoder's comments) go through `toCp932`; a column's width cuts them
// between characters, never inside one. Large Chars changes only the
// program's own hex digits and mnemonics, never a label or a comment.
//
// Disassembly uses a copy of `disasm` (its options, comment switch and
// labels), with `registers` loaded, decoding word after word so a lui pairs
// with the line below it.
std::string IntervalText(const IntervalStyle& style, PsxAddress start,
                         std::span<const std::uint8_t> bytes, const CDisassembler& disasm,
                         const std::array<std::uint32_t, 32>& registers, Cp932Encoder toCp932);

}  // namespace tavik
