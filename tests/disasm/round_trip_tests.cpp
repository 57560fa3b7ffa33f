// The assembler reads back what the disassembler prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disasm/assembler.h"
#include "disasm/disassembler.h"
#include "disasm_test_support.h"
#include "word_corpus.h"

namespace tavik {
namespace {

std::string LineText(const DisasmLine& line) {
    return line.operands.empty() ? line.mnemonic : line.mnemonic + " " + line.operands;
}

std::vector<std::uint32_t> Sample() {
    std::vector<std::uint32_t> words = test::DemoGameCode();
    const std::vector<std::uint32_t> slots = test::EncodingSlotWords(11, 24);
    const std::vector<std::uint32_t> random = test::RandomWords(12, 20000);
    words.insert(words.end(), slots.begin(), slots.end());
    words.insert(words.end(), random.begin(), random.end());
    return words;
}

// Forms whose text the assembler does not take, by design: undefined words,
// the coprocessor forms (mfc, mtc, cfc, ctc, bc, copN and the COP0 functions).
bool TextIsNotAssemblable(const DisasmLine& line) {
    return line.mnemonic.empty() || line.category == InstructionCategory::Coprocessor;
}

// With the display options off, every assemblable line gives its word back;
// bits that the instruction does not use (a syscall code, an mfhi's rs ...)
// are not in the text, so those words come back with the bits cleared.
TEST(DisasmRoundTrip, AssemblingTheTextGivesTheWordBack) {
    const std::uint32_t addresses[] = {0x80010000, 0x801FFFF0, 0xBFC00180, 0x00000000, 0xA0000100};
    CDisassembler disassembler;
    CAssembler assembler;
    DisasmLine line;
    int checked = 0;
    for (const std::uint32_t address : addresses) {
        for (const std::uint32_t word : Sample()) {
            disassembler.Decode(line, address, word);
            if (TextIsNotAssemblable(line)) continue;
            const std::string text = LineText(line);
            assembler.address = address;
            const std::uint32_t expected = word & ~test::UnusedBitsMask(word);
            ASSERT_EQ(assembler.Assemble(text), expected)
                << text << " from " << line.wordText << " at " << line.addressText;
            ++checked;
        }
    }
    EXPECT_GT(checked, 50000) << "the sample should be mostly assemblable words";
}

// With all display options on, a line that assembles must mean what it
// showed: the word it gives decodes to the same text. Every other word is
// decoded after a lui on its rs, so the lui pairing is exercised too.
// Lines that do not assemble, by design: li of a lui pair (two
// instructions), absolute load/store addresses (options 1 and 5). Lines that
// give another word of the same meaning: li from ori/addi, mov from add/or or
// with zero first, negu from sub.
TEST(DisasmRoundTrip, PseudoTextsThatAssembleMeanWhatTheyShowed) {
    CDisassembler disassembler;
    test::ApplyOptions(disassembler, test::Opts({0, 1, 2, 3, 4, 5}));
    std::array<std::uint32_t, 32> block{};
    test::SetBlockRegister(block, "gp", 0x80100000);
    disassembler.LoadRegisters(block);
    CAssembler assembler;
    DisasmLine line, again;
    int pseudo = 0;
    bool afterLui = false;
    for (const std::uint32_t word : Sample()) {
        afterLui = !afterLui;
        const std::uint32_t lui =
            afterLui ? 0x3C000000 | (word >> 5 & 0x001F0000) | (word >> 7 & 0xFFFF) : 0;
        disassembler.PrimeWithPrevious(lui);
        CDisassembler check = disassembler;
        disassembler.Decode(line, 0x80010000, word);
        const std::string text = LineText(line);
        const std::uint32_t assembled = assembler.Assemble(text);
        if (assembled != CAssembler::kFailed) {
            check.Decode(again, 0x80010000, assembled);
            ASSERT_EQ(LineText(again), text) << "from " << line.wordText;
            if (line.mnemonic == "li" || line.mnemonic == "mov" || line.mnemonic == "negu")
                ++pseudo;
            continue;
        }
        const bool twoInstructionLi =
            line.mnemonic == "li" && line.target > 0xFFFF && line.target < 0xFFFF8000;
        const bool absoluteAddress = line.mnemonic != "li" && line.mnemonic != "mov" &&
                                     line.category == InstructionCategory::LoadStore &&
                                     line.target != test::kNone;
        ASSERT_TRUE(TextIsNotAssemblable(line) || twoInstructionLi || absoluteAddress)
            << text << " from " << line.wordText;
    }
    EXPECT_GT(pseudo, 20);
}

}  // namespace
}  // namespace tavik
