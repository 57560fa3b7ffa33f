#include "results/cheat_rows.h"

#include <array>
#include <cstdio>

namespace tavik {

namespace {

const char* WidthName(int widthCode) {
    static constexpr const char* kNames[] = {"1 byte", "2 bytes", "4 bytes"};
    return kNames[widthCode >= 0 && widthCode <= 2 ? widthCode : 2];
}

std::string Hex8(std::uint32_t value) {
    char text[12];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
    return text;
}

std::string CodeName(const CheatCode& code, std::size_t index) {
    std::string name = "cheat" + std::to_string(index);
    if (code.fileLine > 0) name += " (line " + std::to_string(code.fileLine) + ")";
    return name;
}

// Why codes of a kind stay off the list, after their count.
const char* SkipReason(CodeKind kind) {
    switch (kind) {
        case CodeKind::Empty:
            return "empty";
        case CodeKind::Conditional:
            return "conditional (D0-D3, E0-E3)";
        case CodeKind::Increment:
            return "increment or decrement (10, 11, 20, 21)";
        case CodeKind::Slide:
            return "slide (50)";
        case CodeKind::OtherType:
            return "of another type";
        case CodeKind::NotOneCell:
            return "30/80 lines that are not one byte, half word or word";
        case CodeKind::Cell:
            break;
    }
    return "";
}

std::string SkippedMessage(const std::array<std::int32_t, kCodeKindCount>& counts,
                           const std::string& first) {
    std::int32_t total = 0;
    std::string parts;
    for (int kind = 0; kind < kCodeKindCount; ++kind) {
        const auto count = counts[static_cast<std::size_t>(kind)];
        if (static_cast<CodeKind>(kind) == CodeKind::Cell || count == 0) continue;
        total += count;
        if (!parts.empty()) parts += ", ";
        parts += std::to_string(count) + " " + SkipReason(static_cast<CodeKind>(kind));
    }
    if (total == 0) return {};
    return std::to_string(total) + (total == 1 ? " code skipped, " : " codes skipped, the first ") +
           first + ": " + parts +
           ". A result line takes one 30 line, one 80 line or two 80 lines making a word.";
}

}  // namespace

std::string CheatDescription(int widthCode, std::uint32_t offset, std::uint32_t value) {
    static constexpr const char* kValueFormats[] = {"%02X", "%04X", "%08X"};
    const int width = widthCode >= 0 && widthCode <= 2 ? widthCode : 2;
    char digits[12];
    std::snprintf(digits, sizeof digits, kValueFormats[width], static_cast<unsigned>(value));
    return Hex8(offset | ResultList::kAddressBase) + " (" + WidthName(width) + ") = " + digits;
}

CheatSelection SelectCheatCodes(const ResultList& list, CheatRows which, std::int32_t column) {
    CheatSelection selection;
    static constexpr std::uint32_t kMasks[] = {0xFF, 0xFFFF, 0xFFFFFFFF};
    const int width = list.WidthCode() >= 0 && list.WidthCode() <= 2 ? list.WidthCode() : 2;
    for (std::int32_t row = 0; row < list.RowCount(); ++row) {
        std::int32_t taken = list.ActiveColumn(row);
        if (which == CheatRows::Marked) {
            if (!list.Marked(row)) continue;
            taken = column;
            if (!list.HasCell(row, taken)) {
                selection.codes.clear();
                selection.error = "No value column to take the values from";
                return selection;
            }
        } else if (!list.HasCell(row, taken)) {
            continue;
        }
        const std::uint32_t value = list.Value(row, taken) & kMasks[width];
        CheatCode code;
        switch (CellToCodeLines(width, list.Address(row), value, code.lines)) {
            case CellFit::Ok:
                break;
            case CellFit::OutsideMainRam:
                selection.codes.clear();
                selection.error = "The line of " + Hex8(list.Address(row)) +
                                  " lies outside main RAM (80000000-801FFFFF): no code writes it";
                return selection;
            case CellFit::Unaligned:
                selection.codes.clear();
                selection.error = "The line of " + Hex8(list.Address(row)) + " is not on a " +
                                  (width == 1 ? "2" : "4") + "-byte boundary: no code writes it";
                return selection;
        }
        code.desc = CheatDescription(width, code.lines[0].Offset(), value);
        selection.codes.push_back(std::move(code));
    }
    return selection;
}

CheatImport ImportCheatCodes(std::span<const CheatCode> codes, ResultList& list) {
    CheatImport import;
    std::array<std::int32_t, kCodeKindCount> counts{};
    std::string firstSkipped;
    std::vector<std::uint32_t> offsetsAndValues;
    int widthCode = -1;
    std::size_t widthFrom = 0;  // the first code that set the width
    for (std::size_t k = 0; k < codes.size(); ++k) {
        CodeCell cell;
        const CodeKind kind = CodeLinesToCell(codes[k].lines, cell);
        ++counts[static_cast<std::size_t>(kind)];
        if (kind != CodeKind::Cell) {
            if (firstSkipped.empty()) firstSkipped = CodeName(codes[k], k);
            continue;
        }
        if (widthCode < 0) {
            widthCode = cell.widthCode;
            widthFrom = k;
        } else if (cell.widthCode != widthCode) {
            import.error = CodeName(codes[k], k) + " writes " + WidthName(cell.widthCode) + ", " +
                           CodeName(codes[widthFrom], widthFrom) + " " + WidthName(widthCode) +
                           ": a result list holds one width";
            return import;
        }
        offsetsAndValues.push_back(cell.offset);
        offsetsAndValues.push_back(cell.value);
    }
    import.skipped = SkippedMessage(counts, firstSkipped);
    if (widthCode < 0) {
        import.error = codes.empty() ? std::string("The file holds no codes")
                                     : import.skipped + " Nothing is left to import.";
        import.skipped.clear();
        return import;
    }
    list.Assign(widthCode, 1, offsetsAndValues);
    import.rows = list.RowCount();
    return import;
}

CheatImport ImportCheatFile(const std::string& path, ResultList& list) {
    CheatFileRead read;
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
