#pragma once

namespace tavik::gui::watch_ids {

// Create Observe Window (template 160).
inline constexpr int IDD_CREATE_WATCH = 160;
inline constexpr int IDC_WATCH_LOCATION = 1002;  // combo box with edit
inline constexpr int IDC_WATCH_NUMBER = 1003;    // drop-down list of the eight windows
inline constexpr int IDC_WATCH_BYTE = 1004;
inline constexpr int IDC_WATCH_WORD = 1005;
inline constexpr int IDC_WATCH_HALF_WORD = 1006;
inline constexpr int IDC_WATCH_INTERVAL = 1009;
inline constexpr int IDC_WATCH_AUTO_REFRESH = 1011;
inline constexpr int IDC_WATCH_STOP_ON_CHANGE = 1012;
inline constexpr int IDC_WATCH_SPIN = 1014;
inline constexpr int IDC_WATCH_ENDING_OFFSET = 1015;
inline constexpr int IDC_WATCH_CLEAR = 1016;
inline constexpr int IDC_WATCH_TITLE = 1075;

}  // namespace tavik::gui::watch_ids
