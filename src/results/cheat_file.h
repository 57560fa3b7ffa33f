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
//   cheat0_code = "80011048+0032"
//   cheat0_enable = false
//   ...
//
// Tavik writes exactly this, LF line ends, every code switched off so the
// player chooses in the emulator. It reads what other programs write too:
// quoted or bare values, CR LF, '#' comment lines, a UTF-8 BOM, blanks
// between the parts of a code, keys in any order; other keys of a numbered
// code (cheat0_handler, ...) are taken and ignored.
inline constexpr const char* kCheatFilter = "Cheat files (*.cht)|*.cht|";
inline constexpr const char* kCheatExtension = "cht";
// Far above what kMaxRows codes take; a bigger file is not a cheat list.
inline constexpr std::size_t kMaxCheatFileSize = 4 * 1024 * 1024;

struct CheatCode {
    std::string desc;
    std::vector<CodeLine> lines;
    bool enabled = false;
    int fileLine = 0;  // where its code key stood, when read from a file
};

std::string EncodeCheatFile(std::span<const CheatCode> codes);
// One "80aaaaaa dddd" line per code line, LF after each, for pasting.
std::string CodeLinesText(std::span<const CheatCode> codes);

struct CheatFileRead {
    std::vector<CheatCode> codes;  // cheat0 first
    // Empty when the file was read; else why, naming the first bad line
    // ("line 4: ...") where there is one.
    std::string error;
    bool ok() const { return error.empty(); }
};

// The codes of a whole ".cht" text, or the reason it is refused: bad syntax
// or hex, a key that is not "cheats" or "cheatK_name", a key twice, a count
// that does not match the codes, a code without its code key, a 30 or 80
// line that cannot be written as it stands (CodeLineProblem).
CheatFileRead DecodeCheatFile(std::string_view text);

enum class CheatFileStatus { Ok, CannotOpen, TooLarge, CannotWrite };

CheatFileStatus ReadCheatFile(const std::string& path, CheatFileRead& read);
CheatFileStatus SaveCheatFile(const std::string& path, std::span<const CheatCode> codes);

// A message for the user about a failed read or write ("Tavik" box).
std::string CheatFileMessage(CheatFileStatus status, const std::string& path);

}  // namespace tavik
