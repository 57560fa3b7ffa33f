#include "memedit/memory_keys.h"

#include "memedit/view_mode_code.h"

namespace tavik {

namespace {

using A = DirectKeyAction;

constexpr DirectKey kKeys[] = {
    {"0", A::HexDigit, 0},       {"1", A::HexDigit, 1},     {"2", A::HexDigit, 2},
    {"3", A::HexDigit, 3},       {"4", A::HexDigit, 4},     {"5", A::HexDigit, 5},
    {"6", A::HexDigit, 6},       {"7", A::HexDigit, 7},     {"8", A::HexDigit, 8},
    {"9", A::HexDigit, 9},       {"Num+0", A::HexDigit, 0}, {"Num+1", A::HexDigit, 1},
    {"Num+2", A::HexDigit, 2},   {"Num+3", A::HexDigit, 3}, {"Num+4", A::HexDigit, 4},
    {"Num+5", A::HexDigit, 5},   {"Num+6", A::HexDigit, 6}, {"Num+7", A::HexDigit, 7},
    {"Num+8", A::HexDigit, 8},   {"Num+9", A::HexDigit, 9}, {"A", A::HexDigit, 10},
    {"B", A::HexDigit, 11},      {"C", A::HexDigit, 12},    {"D", A::HexDigit, 13},
    {"E", A::HexDigit, 14},      {"F", A::HexDigit, 15},    {"Esc", A::Close, 0},
    {"Space", A::ToggleMark, 0}, {"PgUp", A::PageUp, 0},    {"PgDown", A::PageDown, 0},
    {"Home", A::Home, 0},        {"End", A::End, 0},        {"Left", A::Left, 0},
    {"Right", A::Right, 0},      {"Up", A::Up, 0},          {"Down", A::Down, 0},
};

KeyMove Relative(std::int32_t amount, bool stepMove) {
    return {KeyMoveKind::Relative, amount, stepMove};
}

}  // namespace

std::span<const DirectKey> MemoryDirectKeys() {
    return kKeys;
}

KeyMove PlanKeyMove(DirectKeyAction action, int viewMode, std::uint32_t visibleBytes,
                    std::uint32_t limit) {
    const bool disassembly = viewMode == ViewModeCode::Disassembly;
    const std::int32_t line = disassembly ? 4 : 16;
    const auto page = static_cast<std::int32_t>(visibleBytes);
    KeyMove move;
    switch (action) {
        case A::Left:
            if (disassembly) return {KeyMoveKind::GoBack, 0, false};
            move = Relative(-1, true);
            break;
        case A::Right:
            if (disassembly) return {KeyMoveKind::Follow, 0, false};
            move = Relative(1, true);
            break;
        case A::Up:
            move = Relative(-line, true);
            break;
        case A::Down:
            move = Relative(line, true);
            break;
        case A::PageUp:
            move = Relative(-page, false);
            break;
        case A::PageDown:
            move = Relative(page, false);
            break;
        case A::Home:
            move = {KeyMoveKind::AbsoluteOffset, 0, false};
            break;
        case A::End:
            move = {KeyMoveKind::AbsoluteOffset, static_cast<std::int32_t>(limit), false};
            break;
        default:
            return {};
    }
    // Before the window has a line to show, keys move nothing; a relative
    // step of 0 is no move either.
    if (visibleBytes == 0) return {};
    if (move.kind == KeyMoveKind::Relative && move.amount == 0) return {};
    return move;
}

bool HexEntryAllowed(bool editableRegion, int viewMode) {
    return editableRegion && viewMode != ViewModeCode::Disassembly;
}

std::uint8_t WithTypedDigit(std::uint8_t byte, int nibbleIndex, int digit) {
    const auto value = static_cast<std::uint8_t>(digit & 0x0F);
    if (nibbleIndex % 2 != 0) return static_cast<std::uint8_t>((byte & 0x0F) | (value << 4));
    return static_cast<std::uint8_t>((byte & 0xF0) | value);
}

}  // namespace tavik
