// The ".cht" reader: any text is read or refused whole. Codes it reads must
// write back and read again as the same codes, and importing them either
// replaces the list with one line per usable code or leaves it as it was.
#include <cstdint>

#include "fuzz_support.h"
#include "results/cheat_file.h"
#include "results/cheat_rows.h"
#include "results/result_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavik;
    const CheatFileRead read = DecodeCheatFile(fuzz::Text(data, size));
    if (!read.ok()) return 0;
    const std::string again = EncodeCheatFile(read.codes);
    const CheatFileRead reread = DecodeCheatFile(again);
    TAVIK_FUZZ_CHECK(reread.ok());
    TAVIK_FUZZ_CHECK(reread.codes.size() == read.codes.size());
    TAVIK_FUZZ_CHECK(EncodeCheatFile(reread.codes) == again);
    CodeLinesText(read.codes);

    ResultList list;
    list.Assign(1, 1, {0x1000, 7});
    const CheatImport imported = ImportCheatCodes(read.codes, list);
    if (!imported.ok()) {
        TAVIK_FUZZ_CHECK(list.RowCount() == 1 && list.Offset(0) == 0x1000 && list.Value(0, 0) == 7);
    } else {
        TAVIK_FUZZ_CHECK(list.RowCount() == imported.rows);
        TAVIK_FUZZ_CHECK(static_cast<std::size_t>(imported.rows) <= read.codes.size());
    }
    return 0;
}
