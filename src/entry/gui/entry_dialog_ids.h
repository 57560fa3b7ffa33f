#pragma once

// Control IDs of the memory editor's small dialogs (object names via IdName).
namespace tavik::gui::entry_ids {

inline constexpr int IDC_LOCATION_EDIT = 1000;  // Memory Location
inline constexpr int IDC_VALUE_HEX = 1018;      // Set Value, "Hex."
inline constexpr int IDC_VALUE_DEC = 1021;      // Set Value, "Dec."
inline constexpr int IDC_JUMP_ADDRESS = 1074;   // Jump To Address combo box

}  // namespace tavik::gui::entry_ids
