#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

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

// The export's bytes, each line ending "\r\n". `bytes` are the console's bytes
// from `start` (the aligned span's). The text is the console's bytes and the
// tables' bytes as they are, never passed through a text codec: label and
// comment texts keep their own encoding, and Large Chars changes only the
// program's own hex digits and mnemonics, never a label or a comment.
//
// Disassembly uses a copy of `disasm` (its options, comment switch and
// labels), with `registers` loaded, decoding word after word so a lui pairs
// with the line below it.
std::string IntervalText(const IntervalStyle& style, PsxAddress start,
                         std::span<const std::uint8_t> bytes, const CDisassembler& disasm,
                         const std::array<std::uint32_t, 32>& registers);

}  // namespace tavik
