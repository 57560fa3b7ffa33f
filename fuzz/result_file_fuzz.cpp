// Result files (".rst") as the Result/Code editor loads them: from a file,
// through the size check and the decoder. A file that loads writes back byte
// for byte; its lines show, and become codes the cartridge can write.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "results/code_table.h"
#include "results/result_file.h"
#include "results/result_graph.h"
#include "results/result_grid.h"
#include "results/result_list.h"

namespace {

using namespace tavik;

// What the editor makes of a loaded list: its text lines, its grid, the graph
// of a line, and the code table once every line that may is active.
void ShowAndActivate(ResultList& list) {
    list.MarkTwoValued();
    const std::string text = list.Text(ResultList::TextRows::All, 0, "\n");
    TAVIK_FUZZ_CHECK(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) ==
                     static_cast<std::size_t>(list.RowCount()));
    if (list.Empty()) return;

    ResultGrid grid(list);
    grid.SetCharCell(8, 16);
    grid.SetClientSize(640, 480);
    for (const GridMove move : {GridMove::End, GridMove::Right, GridMove::PageUp, GridMove::Down})
        grid.Move(move);
    TAVIK_FUZZ_CHECK(list.HasRow(list.cursorRow));
    std::int32_t position = 0;  // the pieces of a line follow one another without gaps
    for (const LineSegment& segment : LayOutLine(list, list.cursorRow)) {
        TAVIK_FUZZ_CHECK(segment.position == position);
        position += static_cast<std::int32_t>(segment.text.size());
    }

    std::vector<std::uint32_t> values;
    for (std::int32_t column = 0; column < list.ValuesPerRow(); ++column)
        values.push_back(list.Value(list.cursorRow, column));
    const GraphLayout graph = LayOutGraph(values, list.cursorColumn, 320, 200);
    for (const GraphSegment& segment : graph.segments)
        TAVIK_FUZZ_CHECK(segment.x0 >= 0 && segment.x1 <= 320 && segment.y0 >= 0 &&
                         segment.y0 < 200 && segment.y1 >= 0 && segment.y1 < 200);

    // Every line that may is active: the table holds whole lines up to the limit.
    const std::int32_t limit = ActivationLimit(list.WidthCode());
    for (std::int32_t row = 0; row < list.RowCount() && row < limit; ++row)
        if (list.ValuesPerRow() > 0)
            list.SetActiveColumn(
                row, static_cast<std::int32_t>(list.Value(row, 0) %
                                               static_cast<std::uint32_t>(list.ValuesPerRow())));
    const CodeTable table = BuildCodeTable(list);
    TAVIK_FUZZ_CHECK(table.linesTaken <= limit);
    TAVIK_FUZZ_CHECK(table.words.size() == static_cast<std::size_t>(table.linesTaken) * 2 *
                                                   EntriesPerLine(list.WidthCode()) +
                                               1);
    TAVIK_FUZZ_CHECK(table.words.back() == 0);
    for (std::size_t entry = 1; entry < table.words.size(); entry += 2)
        TAVIK_FUZZ_CHECK(table.words[entry] <= 0xFFFF);  // a half word each
    // Every address an even one in main RAM (k0): none ends the table early.
    for (std::size_t entry = 0; entry + 1 < table.words.size(); entry += 2) {
        const std::uint32_t address = table.words[entry];
        TAVIK_FUZZ_CHECK(address != 0 && (address & 1) == 0);
        TAVIK_FUZZ_CHECK(address >= 0x80000000 && address < 0x80000000 + kMainRamSize);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFile file("fuzz.rst");

    ResultList fromBytes;
    const ResultFileError decoded = DecodeResultFile(fuzz::Bytes(data, size), fromBytes);

    ResultList fromFile;
    const ResultFileError loaded = LoadResultFile(file.Write(fuzz::Bytes(data, size)), fromFile);
    TAVIK_FUZZ_CHECK(loaded == decoded);
    TAVIK_FUZZ_CHECK(!ResultFileMessage(loaded, file.path()).empty() ||
                     loaded == ResultFileError::None);
    if (decoded != ResultFileError::None) {
        TAVIK_FUZZ_CHECK(fromBytes.Empty());  // a refused file leaves the list alone
        return 0;
    }

    const std::vector<std::uint8_t> again = EncodeResultFile(fromBytes);
    TAVIK_FUZZ_CHECK(again == std::vector<std::uint8_t>(data, data + size));
    TAVIK_FUZZ_CHECK(EncodeResultFile(fromFile) == again);

    ShowAndActivate(fromBytes);
    return 0;
}
