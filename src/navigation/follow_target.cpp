#include "navigation/follow_target.h"

#include "disasm/disasm_line.h"

namespace tavik {

namespace {
// A word that is no lui: priming with it disarms any pairing left over from
// the lines decoded before.
constexpr std::uint32_t kNop = 0;
}  // namespace

std::optional<PsxAddress> FollowTarget(CDisassembler& disassembler, PsxAddress address,
                                       std::optional<std::uint32_t> precedingWord,
                                       std::uint32_t word) {
    disassembler.PrimeWithPrevious(precedingWord.value_or(kNop));
    DisasmLine line;
    disassembler.Decode(line, address & ~PsxAddress{3}, word);
    if (line.target == kNoTargetAddress) return std::nullopt;
    return line.target;
}

}  // namespace tavik
