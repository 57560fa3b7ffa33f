#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "results/cheat_lines.h"

namespace tavik {

// The cheat file ".cht" emulators read:
//
//   cheats = 2
//
//   cheat0_desc = "80011048 (2 bytes) = 0032"
//   cheat0_code = "80011048 0032"
//   cheat0_enable = false
//   ...
//
// Tavik writes exactly this, LF line ends, every code switched off so the
// player chooses in the emulator. It reads the files emulator users have as
// RetroArch reads them (cheat_config.h), the codes as the emulators' code
// parsers do (ReadCodeText), and RetroArch's own form of a code, an address
// and a value (cheat_manager_form.h).
inline constexpr const char* kCheatFilter = "Cheat files (*.cht)|*.cht|";
inline constexpr const char* kCheatExtension = "cht";
// Far above what kMaxRows codes take; a bigger file is not a cheat list.
inline constexpr std::size_t kMaxCheatFileSize = 4 * 1024 * 1024;

struct CheatCode {
    std::string desc;
    std::vector<CodeLine> lines;
    bool enabled = false;
    // Read from a file: the line of its code (its code key, else its address
    // key, else its first key), and why it gave no lines when it gave none;
    // Cell when its lines tell what it is.
    int fileLine = 0;
    CodeKind reason = CodeKind::Cell;
};

std::string EncodeCheatFile(std::span<const CheatCode> codes);
// One "80aaaaaa dddd" line per code line, LF after each, for pasting.
std::string CodeLinesText(std::span<const CheatCode> codes);

struct CheatFileRead {
    std::vector<CheatCode> codes;  // cheat0 first, those past the count last
    // Empty when the file was read; else why, naming the line where there
    // is one ("line 4: ...").
    std::string error;
    bool ok() const { return error.empty(); }
};

// Every numbered code of a whole ".cht" text: those under "cheats = N" as
// the emulators take them, those past it marked PastCount. Refused only
// when it is no cheat file: no "cheats = N" line, a count that is no number
// or 0, or no numbered code at all.
CheatFileRead DecodeCheatFile(std::string_view text);

enum class CheatFileStatus { Ok, CannotOpen, TooLarge, CannotWrite };

CheatFileStatus ReadCheatFile(const std::string& path, CheatFileRead& read);
// On CannotWrite `reason`, when given, gets the system's reason ("No space
// left on device").
CheatFileStatus SaveCheatFile(const std::string& path, std::span<const CheatCode> codes,
                              std::string* reason = nullptr);

// A message for the user about a failed read or write ("Tavik" box); the
// reason of a failed write follows the window's text on its line.
std::string CheatFileMessage(CheatFileStatus status, const std::string& path,
                             std::string_view reason = {});

}  // namespace tavik
