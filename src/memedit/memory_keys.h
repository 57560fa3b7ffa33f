#pragma once

#include <span>

namespace tavik {

// Keys the editor window handles itself, before any accelerator: which key
// means what. What a key then does to the caret and the bytes is the editor
// model's (MemoryView::PressKey, TypeHexDigit).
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

}  // namespace tavik
