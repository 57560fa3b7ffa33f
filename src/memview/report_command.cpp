/*
 * Runs one analysis report. It asks for confirmation, lets the caller write back edits, reads the
 * code image in one transfer, scans it and writes the text file, then reports the outcome.
 * ReportPath, ReadReportImage and WriteReportFile are the steps RunReport uses, and TextsOf
 * supplies each kind's file name and messages.
 */
#include "memview/report_command.h"

#include <filesystem>

namespace tavik {

namespace {

constexpr ReportTexts kAbsoluteTexts{
    "TavikABS.txt",
    "領域(0x80010000 - 0x80200000)の命令が\n同領域内を絶対参照しているｱﾄﾞﾚｽを検索します.\n"
    "（およそ30秒から60秒かかります）",
    "\"TavikABS.txt\"に出力しました。"};
constexpr ReportTexts kJalTexts{
    "TavikJAL.txt",
    "領域(0x80010000 - 0x80200000)の範囲内で\nJAL命令による呼び出し箇所数を検索します.\n"
    "（およそ10秒かかります）",
    "\"TavikJAL.txt\"に出力しました。"};
constexpr ReportTexts kSltiTexts{
    "TavikSLTI.txt",
    "領域(0x80010000 - 0x80200000)の範囲内で\nSTLI命令による比較数値を検索します.\n"
    "（およそ10秒かかります）",
    "\"TavikSLTI.txt\"に出力しました。"};

}  // namespace

// Slti, and any value outside the enum, gets the slti texts.
const ReportTexts& TextsOf(ReportKind kind) {
    switch (kind) {
        case ReportKind::Absolute:
            return kAbsoluteTexts;
        case ReportKind::Jal:
            return kJalTexts;
        case ReportKind::Slti:
            break;
    }
    return kSltiTexts;
}

std::string ReportPath(const std::string& directory, ReportKind kind) {
    const char* name = TextsOf(kind).fileName;
    if (directory.empty()) return name;
    return (std::filesystem::path(directory) / name).string();
}

bool ReadReportImage(MemorySource& source, std::vector<std::uint8_t>& image, bool showErrors) {
    // The vector is sized to kReportBytes first, so Read fills exactly the report range from
    // kReportStart.
    image.assign(kReportBytes, 0);
    if (source.Read(kReportStart, image, showErrors)) return true;
    image.clear();
    return false;
}

AtomicWriteResult WriteReportFile(const std::string& directory, ReportKind kind,
                                  const std::string& text) {
    return WriteFileAtomically(ReportPath(directory, kind), text);
}

ReportOutcome RunReport(ReportKind kind, const ReportRun& run) {
    const ReportTexts& texts = TextsOf(kind);
    if (run.shell.messageBox(texts.confirmation, kMessageTitle, MessageButtons::OkCancel) !=
        MessageAnswer::Ok)
        return ReportOutcome::Cancelled;
    // This runs only after Ok, so a cancelled report writes nothing back.
    if (run.beforeRead) run.beforeRead();

    AtomicWriteResult written;
    {
        // The block ends the WaitCursor before any result message box appears.
        WaitCursor wait(run.shell);
        std::vector<std::uint8_t> image;
        // showErrors is true here, so on failure the source has already told the user.
        if (!ReadReportImage(run.source, image, true)) return ReportOutcome::ReadFailed;
        written = WriteReportFile(run.directory, kind,
                                  BuildReport(kind, image, run.disassembler, run.registers));
    }
    if (!written.ok()) {
        run.shell.messageBox(WithReason(kTextWriteError, written.reason), kMessageTitle);
        return ReportOutcome::WriteFailed;
    }
    run.shell.beep();
    run.shell.messageBox(texts.completion, kMessageTitle);
    return ReportOutcome::Written;
}

}  // namespace tavik
