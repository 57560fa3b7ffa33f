// The ".cht" reader: any text is read or refused, and nothing of it reaches
// a message unescaped. Codes it reads must write back and read again as the
// same codes, and importing them either replaces the list with one line per
// code taken, every other code counted as left out, or leaves it as it was.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "results/cheat_file.h"
#include "results/cheat_rows.h"
#include "results/result_list.h"

namespace {

bool Printable(const std::string& message) {
    return std::none_of(message.begin(), message.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavik;
    const CheatFileRead read = DecodeCheatFile(fuzz::Text(data, size));
    TAVIK_FUZZ_CHECK(Printable(read.error));
    if (!read.ok()) return 0;
    const std::string again = EncodeCheatFile(read.codes);
    const CheatFileRead reread = DecodeCheatFile(again);
    TAVIK_FUZZ_CHECK(reread.ok());
    TAVIK_FUZZ_CHECK(reread.codes.size() == read.codes.size());
    for (std::size_t k = 0; k < read.codes.size(); ++k) {
        const CheatCode& code = read.codes[k];
        TAVIK_FUZZ_CHECK(reread.codes[k].lines == code.lines);
        TAVIK_FUZZ_CHECK(reread.codes[k].enabled == code.enabled);
        // A bare value may hold a quote; written in quotes it ends there.
        const std::string desc = code.desc.substr(0, code.desc.find('"'));
        TAVIK_FUZZ_CHECK(reread.codes[k].desc == desc);
    }
    CodeLinesText(read.codes);

    ResultList list;
    list.Assign(1, 1, {0x1000, 7});
    const CheatImport imported = ImportCheatCodes(read.codes, list);
    TAVIK_FUZZ_CHECK(Printable(imported.error) && Printable(imported.message));
    if (!imported.ok()) {
        TAVIK_FUZZ_CHECK(list.RowCount() == 1 && list.Offset(0) == 0x1000 && list.Value(0, 0) == 7);
    } else {
        TAVIK_FUZZ_CHECK(list.RowCount() == imported.rows);
        TAVIK_FUZZ_CHECK(static_cast<std::size_t>(imported.rows + imported.leftOut) ==
                         read.codes.size());
    }
    return 0;
}
