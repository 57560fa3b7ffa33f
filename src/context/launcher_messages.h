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
    // True while the memory editor is open and holds the console frozen: the
    // other windows then leave the game stopped after their commands.
    virtual bool MemEditorHoldsPsx() const = 0;
    // The colours or the display font changed (the memory editor's Colors and
    // Fonts commands): the result list repaints with them.
    virtual void OnDisplayOptionsChanged() = 0;
};

}  // namespace tavik
