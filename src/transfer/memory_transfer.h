#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "link/link.h"
#include "platform/shell.h"
#include "protocol/memory_regions.h"

namespace tavik {

// Texts of Save mem from PSX and UpLoad mem to PSX, character for character.
// The system's reason follows the write error ("...: No space left on device").
inline constexpr const char* kTransferWriteError = "ﾌｧｲﾙに書き込み中のｴﾗｰです";
inline constexpr const char* kTransferFileNotFound = "ﾌｧｲﾙがData not Found";
// Our own refusals. Each is said before the console is asked anything, so a
// mistyped range never freezes the game or sends half a file.
inline constexpr const char* kTransferEndBelowStart = "End Address is below Start Address !";
inline constexpr const char* kTransferRangeOutside =
    "The range does not lie inside one memory region !";
inline constexpr const char* kTransferStartNotWritable =
    "Start Address is not in a writable memory region !";
inline constexpr const char* kTransferFileTooLong =
    "The file runs past the end of the memory region !";

// What the memory editor remembers between transfers.
struct TransferAddresses {
    PsxAddress uploadStart = 0x80000000;
    PsxAddress saveStart = 0x80000000;
    PsxAddress saveEnd = 0x801FFFFF;  // inclusive: all of main RAM
};

// An address field of the transfer dialog when it loses the focus: hex
// digits shift in (the last eight count), an empty text is 0, and anything
// else (a blank, a prefix, a '*', more than 31 characters) keeps `previous`.
PsxAddress ReadTransferField(const std::string& text, PsxAddress previous);
// "%08X": how the field shows its address.
std::string TransferFieldText(PsxAddress address);

// Why a save of [start, end] is refused, or nullptr when it may go ahead.
const char* SaveRangeRefusal(PsxAddress start, PsxAddress end);
// The bytes an upload may write from `start` to the end of its region; 0 when
// `start` lies in no writable region.
std::uint32_t UploadSpace(PsxAddress start);

// The memory editor's part around a transfer: its pending edits reach the
// console before (FlushCache), and after an upload it reads the console
// afresh and repaints (ReloadCache). Either may be empty.
struct TransferCacheHooks {
    std::function<void()> flush;
    std::function<void()> reload;
};

enum class TransferResult {
    Done,
    NothingSent,     // refused, or the upload file could not be had: no link traffic
    NotReady,        // CheckInGame said why (no answer, no game)
    LinkFailed,      // the read or write itself failed: "Communication Problems !"
    FileNotWritten,  // the save's file could not be written
};

// Save mem from PSX once the dialog is done: console memory [start, end] to
// a raw file of end - start + 1 bytes. The file is written only after the
// whole range came over the link, through a temporary file beside it, so a
// failed read or write leaves an existing file as it was. Sends no Resume:
// the memory editor holds the console.
TransferResult SaveMemoryToFile(CLink& link, Shell& shell, PsxAddress start, PsxAddress end,
                                const std::string& path, const TransferCacheHooks& hooks = {});

// UpLoad mem to PSX once the dialog is done: the whole file into console
// memory from `start`, in one write command. A file that would not fit in the
// writable region of `start` is refused. Sends no Resume.
TransferResult UploadFileToMemory(CLink& link, Shell& shell, const std::string& path,
                                  PsxAddress start, const TransferCacheHooks& hooks = {});

}  // namespace tavik
