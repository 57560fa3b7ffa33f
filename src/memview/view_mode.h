#pragma once

#include <cstdint>

namespace tavik {

// What the memory editor shows; the numbers are the ones the menu and the
// home position store.
enum class ViewMode : int { Byte = 0, HalfWord = 1, Word = 2, Disassembly = 3 };

constexpr bool IsDumpMode(ViewMode mode) {
    return mode != ViewMode::Disassembly;
}

// log2 of the unit size: 0, 1, 2, 2.
constexpr int UnitShift(ViewMode mode) {
    switch (mode) {
        case ViewMode::Byte:
            return 0;
        case ViewMode::HalfWord:
            return 1;
        case ViewMode::Word:
        case ViewMode::Disassembly:
            return 2;
    }
    return 0;
}

constexpr std::uint32_t UnitSize(ViewMode mode) {
    return 1u << UnitShift(mode);
}

// Hex digits of one unit: 2, 4, 8, 8.
constexpr int NibblesPerUnit(ViewMode mode) {
    return 2 * static_cast<int>(UnitSize(mode));
}

// Bytes one screen line covers: 16 in the dump modes, one word in Disassembly.
constexpr std::uint32_t BytesPerLine(ViewMode mode) {
    return IsDumpMode(mode) ? 16u : 4u;
}

// Outer window width per mode, in characters (profile keys ByteWidth,
// HalfWidth, WordWidth, DisaWidth).
struct ModeWidths {
    int byteWidth = 80;
    int halfWidth = 72;
    int wordWidth = 68;
    int disaWidth = 105;

    constexpr int For(ViewMode mode) const {
        switch (mode) {
            case ViewMode::Byte:
                return byteWidth;
            case ViewMode::HalfWord:
                return halfWidth;
            case ViewMode::Word:
                return wordWidth;
            case ViewMode::Disassembly:
                return disaWidth;
        }
        return byteWidth;
    }
};

}  // namespace tavik
