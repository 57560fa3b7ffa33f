#pragma once

// Control IDs of the memory editor's search dialogs (object names via IdName).
namespace tavik::gui::find_ids {

// Search (bytes, string, fuzzy numbers)
inline constexpr int IDC_SEARCH_START = 1025;
inline constexpr int IDC_SEARCH_END = 1026;
inline constexpr int IDC_SEARCH_TEXT = 1027;
inline constexpr int IDC_SEARCH_DEC = 1028;
inline constexpr int IDC_SEARCH_HEX = 1029;
inline constexpr int IDC_SEARCH_CASE = 1030;
inline constexpr int IDC_SEARCH_CLEAR = 1031;

// Listing search
inline constexpr int IDC_LISTING_PATTERN = 1001;
inline constexpr int IDC_LISTING_ADDRESS = 1002;  // to 1006: the columns in ListingColumn order
inline constexpr int IDC_LISTING_START = 1007;
inline constexpr int IDC_LISTING_END = 1008;
inline constexpr int IDC_LISTING_UP = 1009;
inline constexpr int IDC_LISTING_DOWN = 1010;

}  // namespace tavik::gui::find_ids
