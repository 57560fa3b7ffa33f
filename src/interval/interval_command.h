#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "disasm/disassembler.h"
#include "interval/interval_text.h"
#include "memview/comment_lookup.h"
#include "memview/memory_source.h"
#include "memview/report_file.h"
#include "platform/shell.h"

namespace tavik {

// The file dialog of the export.
inline constexpr const char* kIntervalFilter = "Mem--Asm (*.txt)|*.txt|";
inline constexpr const char* kIntervalExtension = "txt";

// The aligned interval in one read. On a failure `bytes` is emptied and the
// source has told the user when showErrors is set.
bool ReadInterval(MemorySource& source, const IntervalSpan& span, std::vector<std::uint8_t>& bytes,
                  bool showErrors);

struct IntervalRequest {
    IntervalStyle style;
    PsxAddress start = 0;  // as the dialog accepted them
    PsxAddress end = 0;
};

struct IntervalServices {
    MemorySource& source;
    Shell& shell;
    const CDisassembler& disassembler;
    std::array<std::uint32_t, 32> registers{};  // the link's register block
    // Called after the file dialog, under the wait cursor, before the read:
    // the editor repaints and writes its edited bytes back.
    std::function<void()> beforeRead;
    Cp932Encoder toCp932;  // the labels and comments into the file's code page
};

enum class IntervalOutcome { Cancelled, ReadFailed, WriteFailed, Written };

// The writer of "Save mem Interval" after its dialog: asks for the file,
// reads the interval and writes the export. A failed read (the source's
// message) writes nothing; a file that cannot be written says
// "書き込みエラー" and the system's reason.
IntervalOutcome SaveIntervalAsText(const IntervalRequest& request,
                                   const IntervalServices& services);

}  // namespace tavik
