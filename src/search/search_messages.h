#pragma once

#include <array>

#include "platform/shell.h"  // kDataNotFound
#include "search/search_types.h"

namespace tavik {

// Texts the code search shows, character for character.
inline constexpr const char* kDataCheckQuestion = "このデータでいい？";
inline constexpr const char* kDataCheckTitle = "ちょっと待った！";
inline constexpr const char* kRestartSearch = "Restart Search";
inline constexpr const char* kReadyToDumpPsx = "Ready to dump PSX memory ?";
inline constexpr const char* kDumpFileNotFound = "ﾌｧｲﾙがData not Found";
inline constexpr const char* kDumpReadError = "読み込みｴﾗｰ";
inline constexpr const char* kDumpWriteError = "書き込みｴﾗｰ";
inline constexpr const char* kInputError = "入力に誤りがあります";
inline constexpr const char* kRangeContradiction = "範囲に矛盾があります";
inline constexpr const char* kNothingSelected = "選択されていません";
// Our own: the snapshot table has 32 places.
inline constexpr const char* kSnapshotsFull =
    "32 snapshots are stored: no further search step is possible.\n"
    "Use Show Results, or Reinitialize Search.";
inline constexpr const char* kOutOfMemory = "Not enough memory for a further snapshot.";

// Our own: saved hunts.
inline constexpr const char* kHuntCannotOpen = "Cannot open the hunt file";
inline constexpr const char* kHuntNotAHunt = "Not a hunt file";
inline constexpr const char* kHuntNewer = "The hunt file is from a newer Tavik";
inline constexpr const char* kHuntDamaged = "The hunt file is damaged";
inline constexpr const char* kHuntWrongWidth = "The hunt is of another width";
inline constexpr const char* kReopenHunt = "Go on with the hunt of the last run ?";
inline constexpr const char* kHuntFilter = "Hunt (*.hnt)|*.hnt|";
inline constexpr const char* kHuntExtension = "hnt";
// The hunt under way, kept beside the settings file after every step.
inline constexpr const char* kKeptHuntFile = "Tavik.hnt";

inline constexpr const char* kMemFilter = "Memory Data (*.mem)|*.mem|";
inline constexpr const char* kMemExtension = "mem";

// Asked before a search when the confirmation option is on; empty: nothing asked.
inline constexpr std::array<const char*, kSearchModeCount> kConfirmationTexts{
    "Ready to dump Memory ?",
    "",
    "Start \"Less Than\" search ?     ",
    "Start \"Greater Than\" search ?  ",
    "Start \"Diff. Than\" search ?",
    "Start \"Equals To\" search?",
    "",
    "",
    "",
    "",
};

}  // namespace tavik
