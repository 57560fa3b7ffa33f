/*
 * Lists the keys the memory editor window handles directly and what each one means;
 * MemoryDirectKeys exposes the fixed table as a span.
 */
#include "memedit/memory_keys.h"

namespace tavik {

namespace {

using A = DirectKeyAction;

// Top-row digits and numeric-pad digits map to the same values. Only upper-case A to F are listed,
// with digits 10 to 15. Rows other than HexDigit carry 0 in the digit field.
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

}  // namespace

std::span<const DirectKey> MemoryDirectKeys() {
    return kKeys;
}

}  // namespace tavik
