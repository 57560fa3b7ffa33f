#include "memview/link_memory_source.h"

#include "link/check_in_game.h"

namespace tavik {

bool LinkMemorySource::CheckInGame(bool showErrors) {
    return tavik::CheckInGame(link_, shell_, showErrors, false);
}

// A transfer that dies after a good status check is a link problem too; the
// user hears about it in the same words.
bool LinkMemorySource::Read(PsxAddress address, std::span<std::uint8_t> out, bool showErrors) {
    if (link_.ReadMemory(address, static_cast<std::uint32_t>(out.size()), out.data())) return true;
    if (showErrors) shell_.messageBox(kCommunicationProblems, kMessageTitle);
    return false;
}

bool LinkMemorySource::Write(PsxAddress address, std::span<const std::uint8_t> data,
                             bool showErrors) {
    if (link_.WriteMemory(address, static_cast<std::uint32_t>(data.size()), data.data()))
        return true;
    if (showErrors) shell_.messageBox(kCommunicationProblems, kMessageTitle);
    return false;
}

}  // namespace tavik
