/*
 * Turns result-list lines into emulator cheat codes and turns cheat codes back into a result list.
 * SelectCheatCodes walks the rows in order and takes either each row's active column or, for
 * marked rows, the cursor column. It masks the value to the list's width and converts it with
 * CellToCodeLines; the first row that cannot be written discards the whole selection.
 * ImportCheatCodes classifies every code, picks one width by majority and takes the matching cells
 * up to ResultList::kMaxRows. It counts every other code under a reason that feeds the summary
 * message. ImportCheatFile reads the file first and appends the path to any error, whichever step
 * produced it.
 */
#include "results/cheat_rows.h"

#include <array>

#include "numbers/hex_digits.h"
#include "results/result_grid.h"

namespace tavik {

namespace {

// Width codes 0, 1 and 2 name 1, 2 and 4 bytes; any code outside that range is named as 4 bytes,
// the same clamp CheatDescription and SelectCheatCodes use.
const char* WidthName(int widthCode) {
    static constexpr const char* kNames[] = {"1 byte", "2 bytes", "4 bytes"};
    return kNames[widthCode >= 0 && widthCode <= 2 ? widthCode : 2];
}

// Why a cell a line could hold stays off the list: past CodeKind's reasons.
constexpr auto kOtherWidth = static_cast<std::size_t>(kCodeKindCount);
// The two reasons of this file follow CodeKind's own, so one array index covers both kinds of
// reason and kPhrases and the counts share that index.
constexpr std::size_t kListFull = kOtherWidth + 1;
constexpr std::size_t kReasonCount = kListFull + 1;

// The singular and plural wordings that Counted picks between.
struct Phrase {
    const char* one;
    const char* many;
};

// What the message says of the codes left out for each reason, in the
// order of CodeKind (Cell is taken, not left out).
constexpr Phrase kPhrases[kReasonCount] = {
    {"", ""},
    {"with placeholders", "with placeholders"},
    {"encrypted", "encrypted"},
    {"unreadable", "unreadable"},
    {"condition code", "condition codes"},
    {"increment or decrement code", "increment or decrement codes"},
    {"slide code", "slide codes"},
    {"of another type", "of other types"},
    {"outside main RAM", "outside main RAM"},
    {"writing more than one value", "writing more than one value"},
    {"unaligned", "unaligned"},
    {"without a code", "without a code"},
    {"past the count", "past the count"},
    {"of another width", "of other widths"},
    {"more than a list holds", "more than a list holds"},
};

// Only a count of exactly 1 takes the singular: 1 gives "1 slide code", while 2 gives "2 slide
// codes" and 0 gives "0 slide codes".
std::string Counted(std::int32_t count, const Phrase& phrase) {
    return std::to_string(count) + " " + (count == 1 ? phrase.one : phrase.many);
}

// "3 with placeholders, 2 condition codes"; empty when nothing was left out.
std::string LeftOutText(const std::array<std::int32_t, kReasonCount>& counts) {
    std::string text;
    // Starts at 1: index 0 has the empty phrase, and zero counts are skipped, so the order of
    // reasons in the text is the order of kPhrases.
    for (std::size_t reason = 1; reason < kReasonCount; ++reason) {
        if (counts[reason] == 0) continue;
        if (!text.empty()) text += ", ";
        text += Counted(counts[reason], kPhrases[reason]);
    }
    return text;
}

// The width most cells have; of widths as common, the first cell's.
int ChosenWidth(std::span<const CodeKind> kinds, std::span<const CodeCell> cells) {
    // Cells are counted per width code; codes of any other kind add nothing.
    std::array<std::int32_t, 3> perWidth{};
    for (std::size_t k = 0; k < kinds.size(); ++k)
        if (kinds[k] == CodeKind::Cell) ++perWidth[static_cast<std::size_t>(cells[k].widthCode)];
    int chosen = -1;
    // The second pass goes in code order and replaces the choice only on a strictly larger count,
    // so a tie keeps the earlier cell's width. For widths 1, 2, 2, 1 both counts are 2 and width 1
    // is chosen. With no cell at all the result stays -1.
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const int width = cells[k].widthCode;
        if (kinds[k] == CodeKind::Cell &&
            (chosen < 0 || perWidth[static_cast<std::size_t>(width)] >
                               perWidth[static_cast<std::size_t>(chosen)]))
            chosen = width;
    }
    return chosen;
}

}  // namespace

std::string CheatDescription(int widthCode, std::uint32_t offset, std::uint32_t value) {
    // The same clamp as WidthName, so the name and the digit count always agree.
    const int width = widthCode >= 0 && widthCode <= 2 ? widthCode : 2;
    // The offset ORed with kAddressBase is the address shown, and the value is padded to
    // DigitCount(width) hex digits.
    return Hex8Digits(offset | ResultList::kAddressBase) + " (" + WidthName(width) +
           ") = " + HexDigits(value, DigitCount(width));
}

// All or nothing: every refusal clears the codes gathered so far before returning, so a caller
// never gets a partial list alongside an error.
CheatSelection SelectCheatCodes(const ResultList& list, CheatRows which, std::int32_t column) {
    CheatSelection selection;
    // Indexed by the clamped width code: 1-, 2- and 4-byte masks.
    static constexpr std::uint32_t kMasks[] = {0xFF, 0xFFFF, 0xFFFFFFFF};
    const int width = list.WidthCode() >= 0 && list.WidthCode() <= 2 ? list.WidthCode() : 2;
    for (std::int32_t row = 0; row < list.RowCount(); ++row) {
        // In Active mode a row with no cell at its active column is skipped quietly.
        std::int32_t taken = list.ActiveColumn(row);
        if (which == CheatRows::Marked) {
            if (!list.Marked(row)) continue;
            // In Marked mode every marked row takes the cursor column. A marked row without that
            // cell refuses the whole selection instead of being skipped.
            taken = column;
            if (!list.HasCell(row, taken)) {
                selection.codes.clear();
                selection.error = "No value column to take the values from";
                return selection;
            }
        } else if (!list.HasCell(row, taken)) {
            continue;
        }
        // Masking keeps bits beyond the list's width out of the code.
        const std::uint32_t value = list.Value(row, taken) & kMasks[width];
        CheatCode code;
        // Only Ok carries on to the description. Both refusals name the row's address, and the
        // boundary named is 2 bytes for width code 1 and 4 bytes otherwise.
        switch (CellToCodeLines(width, list.Address(row), value, code.lines)) {
            case CellFit::Ok:
                break;
            case CellFit::OutsideMainRam:
                selection.codes.clear();
                selection.error = "The line of " + Hex8Digits(list.Address(row)) +
                                  " lies outside main RAM (80000000-801FFFFF): no code writes it";
                return selection;
            case CellFit::Unaligned:
                selection.codes.clear();
                selection.error = "The line of " + Hex8Digits(list.Address(row)) + " is not on a " +
                                  (width == 1 ? "2" : "4") + "-byte boundary: no code writes it";
                return selection;
        }
        // The description uses the first code line's offset rather than the row's address.
        code.desc = CheatDescription(width, code.lines[0].Offset(), value);
        selection.codes.push_back(std::move(code));
    }
    return selection;
}

CheatImport ImportCheatCodes(std::span<const CheatCode> codes, ResultList& list) {
    CheatImport import;
    // An empty input is refused before any work, and `list` is not touched.
    if (codes.empty()) {
        import.error = "The file holds no codes";
        return import;
    }
    std::vector<CodeKind> kinds(codes.size());
    std::vector<CodeCell> cells(codes.size());
    // Each code already carrying a reason keeps it. CodeLinesToCell fills cells[k] only for codes
    // still marked Cell, and its result becomes the kind.
    for (std::size_t k = 0; k < codes.size(); ++k)
        kinds[k] = codes[k].reason != CodeKind::Cell ? codes[k].reason
                                                     : CodeLinesToCell(codes[k].lines, cells[k]);
    // The width is settled before any code is taken, so the cap on rows below counts only cells of
    // that width.
    const int width = ChosenWidth(kinds, cells);

    std::array<std::int32_t, kReasonCount> counts{};
    int firstLine = 0;  // of the first code left out, when read from a file
    std::vector<std::uint32_t> offsetsAndValues;
    for (std::size_t k = 0; k < codes.size(); ++k) {
        std::size_t reason = static_cast<std::size_t>(kinds[k]);
        // A cell of another width is counted as kOtherWidth. Once kMaxRows cells have been taken,
        // every later cell of the chosen width is counted as kListFull.
        if (kinds[k] == CodeKind::Cell && cells[k].widthCode != width)
            reason = kOtherWidth;
        else if (kinds[k] == CodeKind::Cell && import.rows == ResultList::kMaxRows)
            reason = kListFull;
        if (reason == static_cast<std::size_t>(CodeKind::Cell)) {
            // Offsets and values go in as interleaved pairs, one pair per row, for Assign.
            offsetsAndValues.insert(offsetsAndValues.end(), {cells[k].offset, cells[k].value});
            ++import.rows;
            continue;
        }
        ++counts[reason];
        ++import.leftOut;
        const int line = codes[k].fileLine;
        // Keeps the smallest positive file line among the codes left out. It stays 0 when no code
        // has a line number, and the error then says "No" without a line.
        if (line > 0 && (firstLine == 0 || line < firstLine)) firstLine = line;
    }
    const std::string leftOut = LeftOutText(counts);
    if (import.rows == 0) {
        import.error = (firstLine > 0 ? "line " + std::to_string(firstLine) + ": no" : "No") +
                       std::string(" code can be taken; left out: ") + leftOut;
        return import;
    }
    // Only reached with at least one row. The list is replaced with a single value column, and the
    // message always starts with the number taken.
    list.Assign(width, 1, offsetsAndValues);
    import.message = Counted(import.rows, {"code taken", "codes taken"}) +
                     (leftOut.empty() ? "" : "; left out: " + leftOut);
    return import;
}

CheatImport ImportCheatFile(const std::string& path, ResultList& list) {
    CheatFileRead read;
    // There are three failures in turn: the file cannot be read (status), its contents are refused
    // (read.error), or no code can be taken (ImportCheatCodes).
    const CheatFileStatus status = ReadCheatFile(path, read);
    CheatImport import;
    if (status != CheatFileStatus::Ok) {
        import.error = CheatFileMessage(status, path);
        return import;
    }
    if (read.ok())
        import = ImportCheatCodes(read.codes, list);
    else
        import.error = read.error;
    // As every file message: what went wrong, then the file on a line of its own.
    if (!import.ok()) import.error += "\n" + path;
    return import;
}

}  // namespace tavik
