/*
 * Turns a register block into the window's texts, marking each value that differs from the
 * previous refresh.
 */
#include "debug/registers_model.h"

#include "numbers/hex_digits.h"

namespace tavik {

void RegistersModel::Refresh(const RegisterBlock& regs) {
    for (std::size_t index = 0; index < regs.size(); ++index) {
        const std::uint32_t value = regs[index];
        // For example, a register shown as 00000010 that now reads 00000014 becomes "*00000014".
        // On the very first refresh it would be " 00000014".
        const bool changed = refreshedOnce && value != shownValues[index];
        texts[index] = (changed ? '*' : ' ') + Hex8Digits(value);
        shownValues[index] = value;
    }
    refreshedOnce = true;
}

}  // namespace tavik
