#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "protocol/register_order.h"

namespace tavik {

// Block indices that exist only on the PC.
inline constexpr int kZeroBlockIndex = 30;
inline constexpr int kAtBlockIndex = 31;

using RegisterBlock = std::array<std::uint32_t, kRegisterBlockSize>;
using RegisterTexts = std::array<std::string, kRegisterBlockSize>;

// What the registers window shows, in block order. It outlives the window,
// so the change marks of a reopened window compare with the last values ever
// shown rather than starting over.
struct RegistersModel {
    RegisterBlock shownValues{};
    RegisterTexts texts;
    // The first display has nothing to compare with, so it marks nothing.
    bool refreshedOnce = false;

    // Takes the link's registers: "*%08X" for a value that differs from the
    // one shown before, " %08X" otherwise.
    void Refresh(const RegisterBlock& regs);
};

// A text the last refresh marked as changed.
inline bool IsChangedRegisterText(const std::string& text) {
    return !text.empty() && text.front() == '*';
}

}  // namespace tavik
