#include "transfer/memory_transfer.h"

#include <vector>

#include "link/check_in_game.h"
#include "numbers/hex_address.h"
#include "numbers/hex_digits.h"
#include "platform/atomic_file.h"
#include "results/whole_file.h"

namespace tavik {

namespace {

void Say(Shell& shell, const std::string& text, MessageIcon icon) {
    shell.messageBox(text, kMessageTitle, MessageButtons::Ok, icon);
}

void Run(const std::function<void()>& hook) {
    if (hook) hook();
}

}  // namespace

PsxAddress ReadTransferField(const std::string& text, PsxAddress previous) {
    // These fields never took the '*' the other address fields skip.
    if (text.find('*') != std::string::npos) return previous;
    const ParsedAddress parsed = ParseHexAddress(text);
    switch (parsed.status) {
        case ParseStatus::Ok:
            return parsed.value;
        case ParseStatus::Empty:
            return 0;
        case ParseStatus::Invalid:
            break;
    }
    return previous;
}

std::string TransferFieldText(PsxAddress address) {
    return Hex8Digits(address);
}

const char* SaveRangeRefusal(PsxAddress start, PsxAddress end) {
    if (end < start) return kTransferEndBelowStart;
    if (!CLink::IsReadableRange(start, end)) return kTransferRangeOutside;
    return nullptr;
}

std::uint32_t UploadSpace(PsxAddress start) {
    const MemoryRegion* region = FindRegion(start);
    if (region == nullptr || !region->writable) return 0;
    return region->last - start + 1;  // a region is 2 MB at most: no wrap
}

TransferResult SaveMemoryToFile(CLink& link, Shell& shell, PsxAddress start, PsxAddress end,
                                const std::string& path, const TransferCacheHooks& hooks) {
    if (const char* refusal = SaveRangeRefusal(start, end)) {
        Say(shell, refusal, MessageIcon::Exclamation);
        return TransferResult::NothingSent;
    }
    if (!CheckInGame(link, shell, true, false)) return TransferResult::NotReady;

    WaitCursor wait(shell);
    Run(hooks.flush);
    // The range lies in one region (2 MB at most): one read command for all of it.
    std::vector<std::uint8_t> bytes(std::size_t{end - start} + 1);
    if (!link.ReadMemory(start, static_cast<std::uint32_t>(bytes.size()), bytes.data())) {
        // Half a range is no copy of the console: nothing reaches the file.
        Say(shell, kCommunicationProblems, MessageIcon::None);
        return TransferResult::LinkFailed;
    }
    if (const AtomicWriteResult written = WriteFileAtomically(path, bytes); !written.ok()) {
        Say(shell, WithReason(kTransferWriteError, written.reason), MessageIcon::Stop);
        return TransferResult::FileNotWritten;
    }
    return TransferResult::Done;
}

TransferResult UploadFileToMemory(CLink& link, Shell& shell, const std::string& path,
                                  PsxAddress start, const TransferCacheHooks& hooks) {
    const std::uint32_t space = UploadSpace(start);
    if (space == 0) {
        Say(shell, kTransferStartNotWritable, MessageIcon::Exclamation);
        return TransferResult::NothingSent;
    }
    // The file is read before the console is asked, so a file too long for
    // the region is refused while nothing has been sent yet.
    std::vector<std::uint8_t> bytes;
    switch (ReadWholeFile(path, space, bytes)) {
        case FileStatus::Ok:
            break;
        case FileStatus::WrongSize:
            Say(shell, kTransferFileTooLong, MessageIcon::Exclamation);
            return TransferResult::NothingSent;
        default:
            Say(shell, kTransferFileNotFound, MessageIcon::Exclamation);
            return TransferResult::NothingSent;
    }
    if (!CheckInGame(link, shell, true, false)) return TransferResult::NotReady;

    WaitCursor wait(shell);
    Run(hooks.flush);
    // One command for the whole file; an empty file still sends its header.
    const bool written =
        link.WriteMemory(start, static_cast<std::uint32_t>(bytes.size()), bytes.data());
    // Even a write cut short may have changed some bytes: show what is there.
    Run(hooks.reload);
    if (!written) {
        Say(shell, kCommunicationProblems, MessageIcon::None);
        return TransferResult::LinkFailed;
    }
    return TransferResult::Done;
}

}  // namespace tavik
