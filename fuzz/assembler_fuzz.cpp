// The memory editor's assemble line: any text at any instruction address.
// A line that assembles gives a word whose disassembly (display options off)
// assembles to the same word again; case never matters.
#include <cctype>
#include <cstdint>
#include <string>

#include "disasm/assembler.h"
#include "disasm/disassembler.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavik;
    if (size < 4) return 0;
    const std::uint32_t address = (std::uint32_t{data[0]} | std::uint32_t{data[1]} << 8 |
                                   std::uint32_t{data[2]} << 16 | std::uint32_t{data[3]} << 24) &
                                  ~3u;
    const std::string_view text = fuzz::Text(data + 4, size - 4);

    CAssembler assembler;
    assembler.address = address;
    const std::uint32_t word = assembler.Assemble(text);

    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    TAVIK_FUZZ_CHECK(assembler.Assemble(upper) == word);
    if (word == CAssembler::kFailed) return 0;

    CDisassembler disassembler;
    DisasmLine line;
    disassembler.Decode(line, address, word);
    TAVIK_FUZZ_CHECK(!line.mnemonic.empty());
    const std::string shown =
        line.operands.empty() ? line.mnemonic : line.mnemonic + " " + line.operands;
    if (assembler.Assemble(shown) != word) {
        std::fprintf(stderr, "\"%s\" at %08X gives %08X, shown as \"%s\"\n",
                     std::string(text).c_str(), address, word, shown.c_str());
        TAVIK_FUZZ_CHECK(assembler.Assemble(shown) == word);
    }
    return 0;
}
