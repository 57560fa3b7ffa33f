#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "disasm/disasm_line.h"
#include "disasm/label_lookup.h"
#include "disasm/mips_tables.h"
#include "protocol/mips_instruction.h"

namespace tavik {

// Display options, in the order the profile stores them ("Option0".."Option5").
enum class DisasmOption : int {
    LuiToLi = 0,       // lui + addi/addiu/ori on its register shows as li with the full value
    LuiToAddress = 1,  // lui + load/store on its register shows the absolute address
    ZeroToLi = 2,      // addi/addiu/ori from zero shows as li
    Move = 3,          // add/addu/or with a zero source shows as mov
    Negate = 4,        // sub/subu from zero shows as negu
    GpRelative = 5,    // load/store based on gp shows the absolute address
};
inline constexpr int kDisasmOptionCount = 6;

// Turns one instruction word at an address into display text, colour class
// and the addresses the debugger steps to. Branch conditions are evaluated
// with the register values of the last LoadRegisters.
//
// The pending-lui state carries from one Decode to the next, so consecutive
// words decoded in address order pair a lui with the instruction after it.
class CDisassembler {
  public:
    // Register words in the cartridge's block order (the link's regs array).
    void LoadRegisters(const std::array<std::uint32_t, 32>& blockOrder);
    // For decoding that starts in the middle of code: arms the lui pairing
    // when the word before the first decoded one is a lui.
    bool PrimeWithPrevious(std::uint32_t word);
    void Decode(DisasmLine& line, std::uint32_t address, std::uint32_t word);
    // Label text of an address (at most 15 characters), if it has one.
    std::optional<std::string_view> LookupLabel(std::uint32_t address) const;

    void SetLabels(const LabelLookup* labels) { labels_ = labels; }
    bool Option(DisasmOption option) const { return options_[static_cast<std::size_t>(option)]; }
    void SetOption(DisasmOption option, bool on) {
        options_[static_cast<std::size_t>(option)] = on;
    }
    bool CommentOn() const { return comment_; }
    void SetComment(bool on) { comment_ = on; }
    std::int32_t RegisterValue(int mipsNumber) const {
        return registers_[static_cast<std::size_t>(mipsNumber & 31)];
    }

  private:
    // The word being decoded and where it stands.
    struct Fields : MipsInstruction {
        std::uint32_t address;
        std::uint32_t pc4;  // address of the delay slot
    };

    void DecodePrimary(DisasmLine& line, const Fields& f, const OpEntry& entry);
    void DecodeSpecial(DisasmLine& line, const Fields& f);
    void DecodeRegimm(DisasmLine& line, const Fields& f);
    void DecodeCoprocessor(DisasmLine& line, const Fields& f);
    void DecodeJump(DisasmLine& line, const Fields& f, bool isCall);
    void DecodeBranch(DisasmLine& line, const Fields& f, const OpEntry& entry);
    void DecodeImmediate(DisasmLine& line, const Fields& f, const OpEntry& entry);
    void DecodeLoadStore(DisasmLine& line, const Fields& f, const OpEntry& entry);
    void DecodeThreeRegister(DisasmLine& line, const Fields& f, const OpEntry& entry);
    void AppendTargetOperand(DisasmLine& line, std::uint32_t target,
                             const std::optional<std::string_view>& label) const;
    bool BranchTaken(BranchCondition condition, int rs, int rt) const;
    // The upper value of the lui just before, when rs is the register it wrote.
    std::optional<std::uint32_t> PairedUpper(int rs) const;
    bool WantComment() const { return comment_; }

    std::array<bool, kDisasmOptionCount> options_{};
    bool comment_ = true;
    std::array<std::int32_t, 32> registers_{};  // by MIPS number
    int luiCountdown_ = 0;
    int luiRegister_ = 0;
    std::uint32_t luiUpper_ = 0;
    const LabelLookup* labels_ = nullptr;
};

}  // namespace tavik
