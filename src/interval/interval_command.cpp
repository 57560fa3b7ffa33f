/*
 * Exports an interval as text: asks for a file name, reads the aligned span under the wait cursor,
 * formats it and writes it atomically. Each way out gives its own IntervalOutcome.
 */
#include "interval/interval_command.h"

#include "platform/atomic_file.h"

namespace tavik {

bool ReadInterval(MemorySource& source, const IntervalSpan& span, std::vector<std::uint8_t>& bytes,
                  bool showErrors) {
    // The buffer gets its full length before the read; on failure it is emptied, so false always
    // comes with no bytes.
    bytes.assign(span.length, 0);
    if (source.Read(span.start, bytes, showErrors)) return true;
    bytes.clear();
    return false;
}

IntervalOutcome SaveIntervalAsText(const IntervalRequest& request,
                                   const IntervalServices& services) {
    const auto path = services.shell.saveFileName(
        FileTypeDialog(kIntervalFilter, kIntervalExtension, FileDialogMode::Save));
    if (!path) return IntervalOutcome::Cancelled;

    AtomicWriteResult written;
    {
        WaitCursor wait(services.shell);
        if (services.beforeRead) services.beforeRead();
        // The text starts at span.start, which depends on the mode, not at request.start.
        const IntervalSpan span = AlignInterval(request.style.mode, request.start, request.end);
        std::vector<std::uint8_t> bytes;
        // The read is asked to show its own errors, so ReadFailed adds no message here.
        if (!ReadInterval(services.source, span, bytes, true)) return IntervalOutcome::ReadFailed;
        written = WriteFileAtomically(
            *path, IntervalText(request.style, span.start, bytes, services.disassembler,
                                services.registers, services.toCp932));
    }
    if (!written.ok()) {
        services.shell.messageBox(WithReason(kTextWriteError, written.reason), kMessageTitle);
        return IntervalOutcome::WriteFailed;
    }
    return IntervalOutcome::Written;
}

}  // namespace tavik
