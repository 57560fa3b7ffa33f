/*
 * Backs the recording fake. Unwritten addresses read as Pattern(address), and Write or Poke store
 * bytes in a sparse map, so a test sees known values everywhere without filling memory. Read and
 * Write log each call before checking it. A failed call bumps shownErrors only when showErrors is
 * set, and a failed Read also fills the output with 0xEE. ClearLog resets the logs and counters
 * but keeps the stored bytes, so a test can prepare memory and then check only the calls that
 * follow.
 */
#include "fake_memory_source.h"

namespace tavik::test {

bool FakeMemorySource::CheckInGame(bool showErrors) {
    ++checks;
    if (!inGame && showErrors) ++shownErrors;
    return inGame;
}

bool FakeMemorySource::Read(PsxAddress address, std::span<std::uint8_t> out, bool showErrors) {
    reads.push_back({address, static_cast<std::uint32_t>(out.size())});
    if (failReads || !IsReadableAddress(address) ||
        !IsReadableAddress(address + static_cast<std::uint32_t>(out.size()) - 1)) {
        if (showErrors) ++shownErrors;
        for (auto& byte : out) byte = 0xEE;  // a dead transfer leaves junk behind
        return false;
    }
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = Peek(address + static_cast<std::uint32_t>(i));
    return true;
}

bool FakeMemorySource::Write(PsxAddress address, std::span<const std::uint8_t> data,
                             bool showErrors) {
    writes.push_back({address, {data.begin(), data.end()}});
    if (failWrites || !IsWritableAddress(address)) {
        if (showErrors) ++shownErrors;
        return false;
    }
    for (std::size_t i = 0; i < data.size(); ++i)
        memory_[address + static_cast<std::uint32_t>(i)] = data[i];
    return true;
}

std::uint8_t FakeMemorySource::Peek(PsxAddress address) const {
    const auto it = memory_.find(address);
    return it != memory_.end() ? it->second : Pattern(address);
}

void FakeMemorySource::Poke(PsxAddress address, std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t byte : bytes) memory_[address++] = byte;
}

void FakeMemorySource::ClearLog() {
    reads.clear();
    writes.clear();
    checks = 0;
    shownErrors = 0;
}

}  // namespace tavik::test
