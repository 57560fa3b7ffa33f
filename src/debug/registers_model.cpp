#include "debug/registers_model.h"

#include <cstdio>

namespace tavik {

void RegistersModel::Refresh(const RegisterBlock& regs) {
    for (std::size_t index = 0; index < regs.size(); ++index) {
        const std::uint32_t value = regs[index];
        const bool changed = refreshedOnce && value != shownValues[index];
        char text[10];
        std::snprintf(text, sizeof text, "%c%08X", changed ? '*' : ' ', value);
        texts[index] = text;
        shownValues[index] = value;
    }
    refreshedOnce = true;
}

}  // namespace tavik
