/*
 * Maps register names to block indices and writes one register, choosing by index whether the
 * value goes to the console, stays on the PC, or is refused.
 */
#include "debug/register_write.h"

#include "protocol/register_order.h"

namespace tavik {

namespace {
constexpr int kAtIndex = 31;  // "at" lives only on the PC, like "zero" (30)
}  // namespace

std::optional<int> RegisterBlockIndex(std::string_view name) {
    // Searches the names in order; the first match wins, and an unknown name gives nullopt.
    for (int index = 0; index < kRegisterBlockSize; ++index)
        if (name == kBlockRegisterNames[static_cast<std::size_t>(index)]) return index;
    return std::nullopt;
}

RegisterWrite WriteRegister(CLink& link, int blockIndex, std::uint32_t value) {
    // Handled first, so "at" never reaches the range check or the link.
    if (blockIndex == kAtIndex) {
        link.regs[kAtIndex] = value;
        return RegisterWrite::KeptOnPc;
    }
    if (blockIndex < 0 || blockIndex >= kTransferredRegisters) return RegisterWrite::Refused;
    // regs changes only after the console took the value, so a failed send leaves the PC's copy as
    // it was.
    if (!link.SetRegister(blockIndex, value)) return RegisterWrite::LinkFailed;
    link.regs[static_cast<std::size_t>(blockIndex)] = value;
    return RegisterWrite::Sent;
}

}  // namespace tavik
