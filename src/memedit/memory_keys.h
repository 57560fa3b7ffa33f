#pragma once

#include <cstdint>
#include <span>

namespace tavik {

// Keys the editor window handles itself, before any accelerator.
enum class DirectKeyAction {
    HexDigit,    // hex entry, then one digit right
    Close,       // Esc closes the editor
    ToggleMark,  // as the Mark Selection command
    PageUp,
    PageDown,
    Home,
    End,
    Left,
    Right,
    Up,
    Down,
};

struct DirectKey {
    const char* key;  // Qt key-sequence text ("Num+" is the numeric pad)
    DirectKeyAction action;
    int digit;  // HexDigit only
};

std::span<const DirectKey> MemoryDirectKeys();

// How a key moves the caret, for the editor model's cursor move.
enum class KeyMoveKind {
    None,
    Relative,        // bytes; +1 / -1 step one hex digit
    AbsoluteOffset,  // an offset in the current region, no region switch
    GoBack,          // Disassembly Left: the go-back command
    Follow,          // Disassembly Right: the follow-target command
};
struct KeyMove {
    KeyMoveKind kind = KeyMoveKind::None;
    std::int32_t amount = 0;
    bool stepMove = false;  // the view follows the caret line by line
};

// The move of a navigation key in a view mode; nothing while no byte is
// visible or when the step comes out 0.
KeyMove PlanKeyMove(DirectKeyAction action, int viewMode, std::uint32_t visibleBytes,
                    std::uint32_t limit);

// Hex entry types over the dump views of editable regions only.
bool HexEntryAllowed(bool editableRegion, int viewMode);
// The byte under a digit typed at `nibbleIndex` (counted from the unit's least
// significant digit) is cursor + nibbleIndex / 2; an odd index sets its high four bits.
std::uint8_t WithTypedDigit(std::uint8_t byte, int nibbleIndex, int digit);

}  // namespace tavik
