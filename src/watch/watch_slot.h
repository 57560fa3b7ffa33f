#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/memory_regions.h"

namespace tavik {

// The eight observe windows of the memory editor, numbered 1-8 for the user.
inline constexpr int kWatchSlotCount = 8;
// An observe window: no slot set up, or set up and hidden or shown.
enum class WatchWindowState { Undefined, Hidden, Shown };
using WatchWindowStates = std::array<WatchWindowState, kWatchSlotCount>;

inline constexpr PsxAddress kWatchUndefined = 0xFFFFFFFF;  // the address of an unused slot
inline constexpr std::uint32_t kWatchMinLength = 1;
inline constexpr std::uint32_t kWatchMaxLength = 0x400;  // the window's reading buffer
inline constexpr std::uint32_t kWatchDefaultLength = 0x100;
inline constexpr std::uint32_t kWatchMinInterval = 1;  // tenths of a second
inline constexpr std::uint32_t kWatchMaxInterval = 36000;
inline constexpr std::uint32_t kWatchDefaultInterval = 10;
// The project file keeps a title in 64 bytes with its terminating zero.
inline constexpr std::size_t kWatchTitleBytes = 63;
inline constexpr const char* kWatchDefaultTitle = "Window";

enum class WatchView : int { Byte = 0, HalfWord = 1, Word = 2 };

// One observe window's definition, as the Create dialog edits it and the
// project file stores it. The defaults are those of an undefined slot.
struct WatchSlot {
    std::string title = kWatchDefaultTitle;  // UTF-8, at most kWatchTitleBytes
    PsxAddress address = kWatchUndefined;
    std::uint32_t length = kWatchDefaultLength;  // bytes observed, 1-0x400
    WatchView view = WatchView::Byte;
    bool autoRefresh = false;   // refresh on the window's timer while a run goes on
    bool stopOnChange = false;  // a changed value stops that refreshing, with a beep
    std::uint32_t interval = kWatchDefaultInterval;  // tenths of a second, 1-36000

    bool defined() const { return address != kWatchUndefined; }
    std::uint32_t periodMs() const { return interval * 100; }
    bool operator==(const WatchSlot&) const = default;
};

using WatchSlotTable = std::array<WatchSlot, kWatchSlotCount>;

// A title as a slot can hold it: up to the first zero byte, at most
// kWatchTitleBytes, never ending inside a UTF-8 character.
std::string WatchTitle(std::string_view text);

// Every value brought into range: the length to 1-0x400, the interval to
// 1-36000, an unknown view to Byte, the title cut as WatchTitle does. Every
// way into a slot (the dialog, the project file) goes through here, so a
// window never reads past its buffer or runs a timer of zero.
WatchSlot SanitizeWatchSlot(WatchSlot slot);

// Whether two definitions watch the same way: everything but the title.
bool SameWatchSettings(const WatchSlot& a, const WatchSlot& b);

// "%d : %s" of the window number (1-8) and the title.
std::string WatchCaption(int slotIndex, const WatchSlot& slot);

}  // namespace tavik
