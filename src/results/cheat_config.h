#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tavik {

// The KEY = VALUE lines of a ".cht" as RetroArch's configuration reader,
// which loads cheat files for the emulators, takes them. Downloaded files
// are read the way it reads them:
// - a line ends at LF; CR LF and a lone CR end one too (RetroArch itself
//   would see a CR-only file as one line and lose every code in it);
// - blanks before a line's key are skipped; a line starting with '#' is a
//   comment;
// - the key runs to the first blank or '='; when no '=' follows (after
//   blanks) the line is dropped: the second line of a description written
//   over two lines, a stray word;
// - a value starting with '"' runs to the next '"', or to the line's end
//   when there is none: cheat0_desc = "Disable "The Glow"" gives
//   `Disable `; any other value runs to the first blank; what follows the
//   value is ignored (a trailing "# comment", the rest of an inner quote);
// - a key given twice: the last one counts;
// - keys it does not know (RetroArch's own cheatN_handler, cheatN_rumble_...)
//   are kept and only looked at by whoever asks for them.
struct CheatKey {
    std::string value;
    int line = 0;  // from 1
};

struct CheatConfig {
    std::map<std::string, CheatKey, std::less<>> keys;
    // The first line that is not blank, a comment or KEY = VALUE, and its
    // text (0 and empty when there is none).
    int oddLine = 0;
    std::string oddText;
};

CheatConfig ReadCheatConfig(std::string_view text);

// A number in a cheat file: decimal digits only, at most 32 bits.
std::optional<std::uint32_t> ReadDecimal(std::string_view text);
// A switch in a cheat file ("cheat0_enable = true"): on for "true" and "1",
// off for anything else, as RetroArch reads one.
bool ReadSwitch(std::string_view text);

// `text` for a message: bytes below 0x20 and 0x7F written as \t or \xNN
// so that nothing from a file acts on the screen or the terminal.
std::string EscapeControls(std::string_view text);

}  // namespace tavik
