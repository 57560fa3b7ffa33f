/*
 * Builds the instruction-word corpora the disassembler tests run over, with all randomness drawn
 * from a std::mt19937 seeded by the caller, so a given seed always yields the same words.
 * UnusedBitsMask picks the bits a word's form ignores, first by primary opcode and then through
 * kSpecialTable or kCoprocessorTable. EncodingSlotWords uses that mask to zero those bits after
 * stamping each slot's selector bits onto a random word. RandomWords gives raw, unfiltered words,
 * and DemoGameCode gives the program words of the parsed demo executable.
 */
#include "word_corpus.h"

#include <array>
#include <random>
#include <string>

#include "disasm/mips_tables.h"
#include "sim/exe_loader.h"
#include "sim/game/demo_game.h"

namespace tavik::test {

namespace {
// Field masks in the MIPS layout: rs is bits 25-21, rt bits 20-16, rd bits 15-11 and sa bits 10-6.
constexpr std::uint32_t kRs = 0x03E00000;
constexpr std::uint32_t kRt = 0x001F0000;
constexpr std::uint32_t kRd = 0x0000F800;
constexpr std::uint32_t kSa = 0x000007C0;
constexpr std::uint32_t kCode = 0x03FFFFC0;  // bits 25-6

// The function field, the low six bits, indexes kSpecialTable; a form not listed here reports no
// unused bits.
std::uint32_t SpecialUnusedBits(std::uint32_t word) {
    switch (kSpecialTable[word & 0x3F].form) {
        case OpForm::ShiftImmediate:
            return kRs;
        case OpForm::ShiftVariable:
        case OpForm::ThreeRegister:
        case OpForm::CompareRegister:
            return kSa;
        case OpForm::JumpRegister:
        case OpForm::MoveToHiLo:
            return kRt | kRd | kSa;
        case OpForm::JumpLinkRegister:
            return kRt | kSa;
        case OpForm::Syscall:
            return kCode;
        case OpForm::MoveFromHiLo:
            return kRs | kRt | kSa;
        case OpForm::MultiplyDivide:
            return kRd | kSa;
        default:
            return 0;
    }
}

std::uint32_t CoprocessorUnusedBits(std::uint32_t word) {
    const std::uint32_t op = word >> 26;
    // With bit 25 set, only opcode 0x10 gets a mask, covering bits 24-5; the other coprocessors
    // report none.
    if (word & 0x02000000) return op == 0x10 ? 0x01FFFFE0 : 0;
    const std::uint32_t rs = (word >> 21) & 31;
    switch (kCoprocessorTable[rs].form) {
        case OpForm::CopMove:
            return 0x7FF;
        case OpForm::CopBranch:
            // Only rs 8 has just bits 20-17 marked unused. Any other CopBranch row gives all ones,
            // the no-canonical-form marker that EncodingSlotWords leaves alone and that makes
            // IsCanonical false for any nonzero word.
            return rs == 8 ? 0x001E0000 : 0xFFFFFFFF;
        default:
            return 0;
    }
}
}  // namespace

std::uint32_t UnusedBitsMask(std::uint32_t word) {
    const std::uint32_t op = word >> 26;
    // Opcode 0 is SPECIAL, and 0x10-0x13 are the four coprocessor opcodes.
    if (op == 0) return SpecialUnusedBits(word);
    if (op >= 0x10 && op <= 0x13) return CoprocessorUnusedBits(word);
    if (op == 0x06 || op == 0x07) return kRt;  // blez, bgtz
    if (op == 0x0F) return kRs;                // lui
    return 0;
}

std::vector<std::uint32_t> EncodingSlotWords(std::uint32_t seed, int perSlot) {
    std::mt19937 rng(seed);
    constexpr std::array<std::uint32_t, 5> kBoundaryImmediates{0x0000, 0x0001, 0x7FFF, 0x8000,
                                                               0xFFFF};
    // Every variant draws one rng() value even where fixed bits later overwrite it, so the output
    // for a seed depends on perSlot and on the slot order below.
    std::vector<std::uint32_t> words;
    // fixed = the bits that select the slot; the rest is filled per variant.
    auto addSlot = [&](std::uint32_t fixed, std::uint32_t fixedMask) {
        for (int variant = 0; variant < perSlot; ++variant) {
            std::uint32_t word = static_cast<std::uint32_t>(rng());
            // Variants 0-4 get the five boundary immediates in the low half. Variant 0 also zeroes
            // rs, rt and rd (register 0), and variant 1 sets them (register 31).
            if (variant < static_cast<int>(kBoundaryImmediates.size()))
                word = (word & 0xFFFF0000) | kBoundaryImmediates[static_cast<std::size_t>(variant)];
            if (variant == 0) word &= ~(kRs | kRt | kRd);
            if (variant == 1) word |= kRs | kRt | kRd;
            // Selector bits go on after the register fill so they always win, and before
            // UnusedBitsMask, which reads them to find the form.
            word = (word & ~fixedMask) | fixed;
            const std::uint32_t unused = UnusedBitsMask(word);
            // Example: a COP0 function slot is fixed to 0x42000000 | function, then mask
            // 0x01FFFFE0 clears bits 24-5, so every variant of that slot comes out as 0x42000000 |
            // function.
            if (unused != 0xFFFFFFFF) word &= ~unused;
            words.push_back(word);
        }
    };
    // Opcodes 0 and 1 are covered by the SPECIAL and REGIMM loops, and 0x10-0x13 by the
    // coprocessor loop, leaving 58 primary slots. With the other loops that makes 58+64+32+128+32
    // = 314 slots, e.g. 942 words for perSlot 3.
    for (std::uint32_t op = 2; op < 64; ++op)
        if (op < 0x10 || op > 0x13) addSlot(op << 26, 0xFC000000);
    for (std::uint32_t function = 0; function < 64; ++function) addSlot(function, 0xFC00003F);
    // REGIMM is opcode 1 with its code in the rt field.
    for (std::uint32_t code = 0; code < 32; ++code) addSlot(1u << 26 | code << 16, 0xFC1F0000);
    for (std::uint32_t op = 0x10; op <= 0x13; ++op)
        for (std::uint32_t rs = 0; rs < 32; ++rs) addSlot(op << 26 | rs << 21, 0xFFE00000);
    for (std::uint32_t function = 0; function < 32; ++function)
        addSlot(0x42000000 | function, 0xFE00001F);
    return words;
}

std::vector<std::uint32_t> RandomWords(std::uint32_t seed, std::size_t count) {
    std::mt19937 rng(seed);
    std::vector<std::uint32_t> words(count);
    for (auto& word : words) word = static_cast<std::uint32_t>(rng());
    return words;
}

std::vector<std::uint32_t> DemoGameCode() {
    sim::ExeImage image;
    std::string error;
    std::vector<std::uint32_t> words;
    // A failed parse yields an empty vector, and the error text is dropped.
    if (!sim::ParseExe(sim::DemoGameExe(), image, error)) return words;
    const auto& bytes = image.program;
    // Bytes assemble little-endian, e.g. 01 02 03 04 gives 0x04030201. A trailing group of fewer
    // than four bytes is skipped, and the test i + 4 <= size keeps the loop from reading past the
    // end.
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4)
        words.push_back(std::uint32_t{bytes[i]} | std::uint32_t{bytes[i + 1]} << 8 |
                        std::uint32_t{bytes[i + 2]} << 16 | std::uint32_t{bytes[i + 3]} << 24);
    return words;
}

}  // namespace tavik::test
