#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "disasm/disassembler.h"
#include "memview/memory_source.h"
#include "memview/report_file.h"
#include "memview/report_scan.h"
#include "platform/atomic_file.h"
#include "platform/shell.h"

namespace tavik {

// What the user reads around one report: the file it goes to, the question
// before the long scan and the message after it.
struct ReportTexts {
    const char* fileName;
    const char* confirmation;
    const char* completion;
};
const ReportTexts& TextsOf(ReportKind kind);

// The report's path: its file name in `directory` (empty: the process's
// current directory).
std::string ReportPath(const std::string& directory, ReportKind kind);

// The code area in one read. On a failure `image` is emptied, never left
// half filled, and the source has told the user when showErrors is set.
bool ReadReportImage(MemorySource& source, std::vector<std::uint8_t>& image, bool showErrors);

// Writes the report through a temporary file and a rename, so a failure
// leaves an older report as it was.
AtomicWriteResult WriteReportFile(const std::string& directory, ReportKind kind,
                                  const std::string& text);

struct ReportRun {
    MemorySource& source;
    Shell& shell;
    const CDisassembler& disassembler;          // the user's settings (gp-relative)
    std::array<std::uint32_t, 32> registers{};  // the link's register block (gp)
    std::string directory;                      // where the report goes; empty: current
    // Called after the confirmation and before the read: the editor writes
    // its edited bytes back, so the scan sees them.
    std::function<void()> beforeRead;
};

enum class ReportOutcome { Cancelled, ReadFailed, WriteFailed, Written };

// The command of the editor's analysis menu: asks, reads, scans and writes.
// Only a written report ends with the beep and the message naming the file;
// a failed read (the source's message) writes nothing, and a file that
// cannot be written says "書き込みエラー" and the system's reason.
ReportOutcome RunReport(ReportKind kind, const ReportRun& run);

}  // namespace tavik
