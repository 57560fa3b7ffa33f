#pragma once

#include <cstdint>

namespace tavik {

// Messages the work windows send to the launcher, synchronously.
enum UserMessage : unsigned {
    WM_CODESEARCH_CLOSED = 0x405,
    WM_RESULTEDIT_CLOSED = 0x406,
    WM_MEMEDIT_CLOSED = 0x407,
    WM_MEMEDIT_OPEN_AT = 0x408,
    WM_SHOW_RESULTS = 0x409,
    WM_REGISTERS_CLOSED = 0x40A,
    WM_WATCH_CLOSED = 0x40B,
    WM_WATCH_SETUP = 0x40C,
    WM_WATCH_RELOAD = 0x40D,
    WM_GRAPH_CLOSED = 0x40E,
};

class LauncherMessages {
  public:
    virtual ~LauncherMessages() = default;
    virtual void OnCodeSearchClosed() = 0;  // WM_CODESEARCH_CLOSED
    virtual void OnResultEditClosed() = 0;  // WM_RESULTEDIT_CLOSED
    virtual void OnMemEditClosed() = 0;     // WM_MEMEDIT_CLOSED
    // WM_MEMEDIT_OPEN_AT: address with bit 31 set, width code 0-2.
    virtual void OnMemEditOpenAt(std::uint32_t address, int widthCode) = 0;
    virtual void OnShowResults() = 0;  // WM_SHOW_RESULTS
    // True while the memory editor is open and holds the console frozen: the
    // other windows then leave the game stopped after their commands.
    virtual bool MemEditorHoldsPsx() const = 0;
    // The colours or the display font changed (the memory editor's Colors and
    // Fonts commands): the result list repaints with them.
    virtual void OnDisplayOptionsChanged() = 0;
};

}  // namespace tavik
