#pragma once

// Control IDs of the Break Point Editor (template 152) and the wait dialog (153).
namespace tavik::gui::break_ids {

inline constexpr int IDC_BREAK_READ = 1105;
inline constexpr int IDC_BREAK_WRITE = 1032;
inline constexpr int IDC_BREAK_EXECUTE = 1033;
inline constexpr int IDC_DATA_MASK = 1034;
inline constexpr int IDC_EXEC_MASK = 1036;
inline constexpr int IDC_CONDITIONAL = 1076;
inline constexpr int IDC_COND_LOW = 1077;
inline constexpr int IDC_COND_HIGH = 1078;

inline constexpr int IDC_BREAK_TEXT = 1038;

}  // namespace tavik::gui::break_ids
