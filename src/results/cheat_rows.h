#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "results/cheat_file.h"
#include "results/result_list.h"

namespace tavik {

// Result lines as emulator codes and back: one code per line.

enum class CheatRows {
    Active,  // every line whose code is on, with its active column's value
    Marked,  // every marked line, with the value of a chosen column
};

struct CheatSelection {
    std::vector<CheatCode> codes;
    // Empty, or why nothing was taken: a chosen line whose cell no code can
    // write (outside main RAM, unaligned), or no value column to take.
    std::string error;
    bool ok() const { return error.empty(); }
};

// The codes of the chosen lines in list order; `column` is the editor's
// cursor column and counts for Marked only.
CheatSelection SelectCheatCodes(const ResultList& list, CheatRows which, std::int32_t column = 0);
// "80011048 (2 bytes) = 0032": the line's k0 address, width and value.
std::string CheatDescription(int widthCode, std::uint32_t offset, std::uint32_t value);

struct CheatImport {
    // Empty when the list was replaced; else why nothing changed.
    std::string error;
    std::int32_t rows = 0;
    // "N codes skipped: ..." when some codes could not become lines.
    std::string skipped;
    bool ok() const { return error.empty(); }
};

// One line per code that is one cell (CodeLinesToCell), one value column
// holding the code's value, neither marked nor active; the other codes are
// counted in `skipped`. Refused, `list` unchanged, when the cells differ in
// width (a list has one) or none is left.
CheatImport ImportCheatCodes(std::span<const CheatCode> codes, ResultList& list);
// The file read and imported; a file that cannot be read or is refused
// (naming its line) leaves `list` as it was. Errors end in "\n" + path.
CheatImport ImportCheatFile(const std::string& path, ResultList& list);

}  // namespace tavik
