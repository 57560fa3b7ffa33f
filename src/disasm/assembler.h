#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavik {

// Turns one line of assembly text, in the syntax the disassembler prints,
// into an instruction word. Branch offsets are relative to `address`, which
// the caller sets to where the instruction will stand.
class CAssembler {
  public:
    static constexpr std::uint32_t kFailed = 0xFFFFFFFF;  // no instruction encodes to this
    static constexpr std::size_t kMaxTokens = 10;

    // The word, or kFailed when the text is not a valid instruction.
    std::uint32_t Assemble(std::string_view text);

    std::uint32_t address = 0x80010000;

  private:
    void Tokenize(std::string_view text);

    std::string source_;  // lower-cased, separators blanked; the tokens point into it
    std::array<std::string_view, kMaxTokens> tokens_{};
    std::size_t tokenCount_ = 0;
};

}  // namespace tavik
