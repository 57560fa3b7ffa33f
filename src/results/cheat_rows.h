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
    // Every code of the file counted once, by what became of it: "12 codes
    // taken; left out: 3 with placeholders, 2 condition codes".
    std::string message;
    std::int32_t leftOut = 0;  // how many codes were left out
    bool ok() const { return error.empty(); }
};

// One line per code that is one cell (CodeLinesToCell) of the width most
// codes have (of widths as common, the first such code's), one value column
// holding the code's value, neither marked nor active, as many as a list
// holds; every other code is left out and counted. Refused, `list`
// unchanged, when no code is left to take, naming the first line of one.
CheatImport ImportCheatCodes(std::span<const CheatCode> codes, ResultList& list);
// The file read and imported; a file that cannot be read or is refused
// leaves `list` as it was. Errors end in "\n" + path.
CheatImport ImportCheatFile(const std::string& path, ResultList& list);

}  // namespace tavik
