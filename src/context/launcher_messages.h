#pragma once

#include <cstdint>

namespace tavik {

// What the work windows tell the launcher, synchronously.
class LauncherMessages {
  public:
    virtual ~LauncherMessages() = default;
    virtual void OnCodeSearchClosed() = 0;
    virtual void OnResultEditClosed() = 0;
    virtual void OnMemEditClosed() = 0;
    // The memory editor opened at `address` (bit 31 set), width code 0-2.
    virtual void OnMemEditOpenAt(std::uint32_t address, int widthCode) = 0;
    virtual void OnShowResults() = 0;
    // The "who writes here" window on the cell of `size` bytes at `address`
    // (who reads it with `reads`), watching at once.
    virtual void OnWatchAccesses(std::uint32_t address, int size, bool reads) = 0;
    // The memory editor opened in Disassembly at the instruction at `address`.
    virtual void OnMemEditShowInstruction(std::uint32_t address) = 0;
    // The nop code of the instruction at `address`, in the Result/Code editor.
    virtual void OnMakeNopCode(std::uint32_t address) = 0;
    // True while the memory editor is open and holds the console frozen: the
    // other windows then leave the game stopped after their commands.
    virtual bool MemEditorHoldsPsx() const = 0;
    // The colours or the display font changed (the memory editor's Colors and
    // Fonts commands): the result list repaints with them.
    virtual void OnDisplayOptionsChanged() = 0;
};

}  // namespace tavik
