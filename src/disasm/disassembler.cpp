// Decoding of the primary opcodes: jumps, branches, immediates, loads and stores.
#include "disasm/disassembler.h"

#include "disasm/disasm_text.h"
#include "protocol/register_order.h"

namespace tavik {

using disasm_text::Append;
using disasm_text::Reg;
using text::AppendHex;

void CDisassembler::LoadRegisters(const std::array<std::uint32_t, 32>& blockOrder) {
    // kMipsToBlockIndex says where each MIPS register sits in the block order, so registers_ ends
    // up indexed by MIPS number.
    for (std::size_t mips = 0; mips < 32; ++mips)
        registers_[mips] = static_cast<std::int32_t>(blockOrder[kMipsToBlockIndex[mips]]);
    // zero reads as 0 on the CPU whatever the PC-side slot holds.
    registers_[0] = 0;
    // Loading registers also drops any pending lui pairing.
    luiCountdown_ = 0;
}

// Only a lui arms the pairing. The countdown is 1 rather than the 2 DecodePrimary sets, because
// that lui's own Decode, which would decrement once, never runs. Any other word disarms the
// pairing.
bool CDisassembler::PrimeWithPrevious(std::uint32_t word) {
    const MipsInstruction instruction{word};
    if (instruction.Opcode() != 0x0F) {
        luiCountdown_ = 0;
        return false;
    }
    luiCountdown_ = 1;
    luiRegister_ = static_cast<int>(instruction.Rt());
    luiUpper_ = std::uint32_t{instruction.Immediate()} << 16;
    return true;
}

// The returned view points into labels_' text, not into a copy.
std::optional<std::string_view> CDisassembler::LookupLabel(std::uint32_t address) const {
    if (labels_ == nullptr) return std::nullopt;
    auto label = labels_->FindLabelText(address);
    if (!label) return label;
    // At most 15 characters; the text is UTF-8, so never cut inside one.
    int characters = 0;
    for (std::size_t i = 0; i < label->size(); ++i) {
        // UTF-8 continuation bytes (10xxxxxx) are not counted, so only lead bytes advance the
        // count; on the sixteenth character the view is cut just before it, keeping 15 whole
        // characters.
        if ((static_cast<unsigned char>((*label)[i]) & 0xC0) == 0x80) continue;
        if (++characters > 15) return label->substr(0, i);
    }
    return label;
}

// Every field is reset because the line is reused and a sub-decoder sets only what applies.
// Stepping defaults to the next word.
void CDisassembler::Decode(DisasmLine& line, std::uint32_t address, std::uint32_t word) {
    line.addressText.clear();
    AppendHex(line.addressText, address, 8);
    line.wordText.clear();
    AppendHex(line.wordText, word, 8);
    line.mnemonic.clear();
    line.operands.clear();
    line.comment.clear();
    line.category = InstructionCategory::Other;
    line.storeWidth = -1;
    line.target = kNoTargetAddress;
    line.stepInto = address + 4;
    line.stepOver = address + 4;
    line.returnAddress = kNoTargetAddress;
    line.isReturn = false;

    // The all-zero word is shown as nop, not decoded through the tables.
    if (word == 0) {
        line.mnemonic = "nop";
        line.category = InstructionCategory::Special;
    } else {
        const Fields f{{word}, address, address + 4};
        DecodePrimary(line, f, kPrimaryTable[f.Opcode()]);
    }
    // Decrementing after the decode makes a lui's countdown of 2 become 1, so the pairing lasts
    // exactly into the following line and is 0 after it.
    if (luiCountdown_ != 0) --luiCountdown_;
}

void CDisassembler::DecodePrimary(DisasmLine& line, const Fields& f, const OpEntry& entry) {
    // The table mnemonic is set first; DecodeImmediate may replace it with li.
    line.mnemonic.assign(entry.mnemonic);
    switch (entry.form) {
        case OpForm::Special:
            return DecodeSpecial(line, f);
        case OpForm::Regimm:
            return DecodeRegimm(line, f);
        case OpForm::Coprocessor:
            return DecodeCoprocessor(line, f);
        case OpForm::Jump:
            return DecodeJump(line, f, entry.mnemonic == "jal");
        case OpForm::BranchCompare:
        case OpForm::BranchZero:
            return DecodeBranch(line, f, entry);
        case OpForm::AddImmediate:
        case OpForm::CompareImmediate:
        case OpForm::LogicImmediate:
            return DecodeImmediate(line, f, entry);
        case OpForm::LoadUpper:
            line.category = InstructionCategory::LoadStore;
            Append(line.operands, Reg(f.Rt()), ",#$");
            AppendHex(line.operands, f.Immediate(), 4);
            if (WantComment()) {
                Append(line.comment, "// ", Reg(f.Rt()), " = 0x");
                AppendHex(line.comment, f.Immediate(), 4);
                line.comment.append("0000");
            }
            // See Decode: 2 here leaves the pairing armed for the next line only.
            luiCountdown_ = 2;
            luiRegister_ = static_cast<int>(f.Rt());
            luiUpper_ = std::uint32_t{f.Immediate()} << 16;
            return;
        case OpForm::Load:
        case OpForm::Store:
            return DecodeLoadStore(line, f, entry);
        default:
            return;  // undefined opcode
    }
}

void CDisassembler::AppendTargetOperand(DisasmLine& line, std::uint32_t target,
                                        const std::optional<std::string_view>& label) const {
    if (label) {
        line.operands.append(*label);
    } else {
        line.operands.push_back('$');
        AppendHex(line.operands, target, 8);
    }
}

void CDisassembler::DecodeJump(DisasmLine& line, const Fields& f, bool isCall) {
    // The jump keeps the top four bits of the delay slot's address: a jump in
    // the BIOS (BFC0....) or in uncached RAM (A0......) stays there.
    const std::uint32_t target = f.JumpDestination(f.pc4);
    const auto label = LookupLabel(target);
    line.category = InstructionCategory::Jump;
    line.target = target;
    line.stepInto = target;
    AppendTargetOperand(line, target, label);
    if (isCall) {
        // A call returns past its delay slot, so stepping over stops at address + 8.
        line.stepOver = f.address + 8;
        line.returnAddress = f.address + 8;
    } else {
        line.stepOver = target;
    }
    if (!WantComment()) return;
    line.comment.append(isCall ? "// " : "// goto ");
    if (label) {
        line.comment.append(*label);
    } else {
        line.comment.append("0x");
        AppendHex(line.comment, target, 8);
    }
    if (isCall) line.comment.append("()");
}

bool CDisassembler::BranchTaken(BranchCondition condition, int rs, int rt) const {
    // Comparisons are signed, as blez/bgtz/bltz/bgez need; None is never taken.
    const std::int32_t s = RegisterValue(rs);
    switch (condition) {
        case BranchCondition::Equal:
            return s == RegisterValue(rt);
        case BranchCondition::NotEqual:
            return s != RegisterValue(rt);
        case BranchCondition::LessEqualZero:
            return s <= 0;
        case BranchCondition::GreaterZero:
            return s > 0;
        case BranchCondition::LessZero:
            return s < 0;
        case BranchCondition::GreaterEqualZero:
            return s >= 0;
        case BranchCondition::None:
            break;
    }
    return false;
}

void CDisassembler::DecodeBranch(DisasmLine& line, const Fields& f, const OpEntry& entry) {
    const std::uint32_t target = f.BranchDestination(f.pc4);
    const auto label = LookupLabel(target);
    // A negative 16-bit offset, such as 0xFFFE (-2), marks the branch as backward.
    const bool backward = f.SignedImmediate() < 0;
    const bool twoRegisters = entry.form == OpForm::BranchCompare;

    line.target = target;
    line.category =
        backward ? InstructionCategory::BranchBackward : InstructionCategory::BranchForward;
    const bool taken = BranchTaken(entry.condition, f.Rs(), f.Rt());
    // Whether it is taken depends on the register values from the last LoadRegisters.
    line.stepInto = taken ? target : f.address + 8;
    // Stepping over a backward branch leaves the loop.
    line.stepOver = backward ? f.address + 8 : line.stepInto;
    if (entry.form == OpForm::BranchZeroLink) {
        // bltzal/bgezal call when taken: stepping over stops after the delay
        // slot. Only a taken one has a return address, or Step Into would
        // leave an entry on the return stack that no jr ra ever takes off.
        if (taken) line.returnAddress = f.address + 8;
        line.stepOver = f.address + 8;
    }

    Append(line.operands, Reg(f.Rs()), ",");
    if (twoRegisters) Append(line.operands, Reg(f.Rt()), ",");
    AppendTargetOperand(line, target, label);
    if (!WantComment()) return;

    // Comment texts differ in small ways between the conditions ("$" or "0x"
    // before the address, a blank in ">=0 )"); they are kept as users know them.
    std::string& c = line.comment;
    auto appendTarget = [&](std::string_view hexPrefix) {
        if (label) {
            c.append(*label);
        } else {
            c.append(hexPrefix);
            AppendHex(c, target, 8);
        }
    };
    // A beq of a register with itself, or blez of zero, always branches, and a bne of a register
    // with itself, or bgtz of zero, never does, so those get a goto or nop comment instead of a
    // condition.
    switch (entry.condition) {
        case BranchCondition::Equal:
            if (f.Rs() == f.Rt()) {
                c.append("// goto ");
                appendTarget("0x");
            } else {
                Append(c, "// if(", Reg(f.Rs()), "==", Reg(f.Rt()), ") goto ");
                appendTarget("$");
            }
            return;
        case BranchCondition::NotEqual:
            if (f.Rs() == f.Rt()) {
                c.append("// nop");
            } else {
                Append(c, "// if(", Reg(f.Rs()), "!=", Reg(f.Rt()), ") goto ");
                appendTarget("0x");
            }
            return;
        case BranchCondition::LessEqualZero:
            if (f.Rs() == 0) {
                c.append("// goto ");
                appendTarget("$");
            } else {
                Append(c, "// if(", Reg(f.Rs()), "<=0) goto ");
                appendTarget("0x");
            }
            return;
        case BranchCondition::GreaterZero:
            if (f.Rs() == 0) {
                c.append("// nop");
            } else {
                Append(c, "// if(", Reg(f.Rs()), ">0) goto ");
                appendTarget("0x");
            }
            return;
        case BranchCondition::LessZero:
            Append(c, "// if(", Reg(f.Rs()), "<0) goto ");
            appendTarget("0x");
            return;
        case BranchCondition::GreaterEqualZero:
            Append(c, "// if(", Reg(f.Rs()), label ? ">=0 ) goto " : ">=0) goto ");
            appendTarget("0x");
            return;
        case BranchCondition::None:
            return;
    }
}

std::optional<std::uint32_t> CDisassembler::PairedUpper(int rs) const {
    // A lui to zero writes nothing, so there is no value to pair with.
    if (luiCountdown_ == 0 || rs != luiRegister_ || luiRegister_ == 0) return std::nullopt;
    return luiUpper_;
}

void CDisassembler::DecodeImmediate(DisasmLine& line, const Fields& f, const OpEntry& entry) {
    // ori is told apart from andi/xori by its operator text.
    const bool isOr = entry.form == OpForm::LogicImmediate && entry.op == "|";
    if (entry.form == OpForm::AddImmediate || isOr) {
        // ori adds the immediate zero-extended, addi/addiu sign-extended.
        const std::uint32_t addend =
            isOr ? f.Immediate() : static_cast<std::uint32_t>(f.SignedImmediate());
        std::optional<std::uint32_t> value;
        if (Option(DisasmOption::LuiToLi)) {
            // For "lui r,$8001; addiu r,r,$fff0" the sign-extended addend is 0xFFFFFFF0, so the
            // value wraps to 0x8000FFF0.
            if (auto upper = PairedUpper(f.Rs())) value = *upper + addend;
        }
        // Zero as source gives the addend itself, tried only when no lui pairing applied.
        if (!value && Option(DisasmOption::ZeroToLi) && f.Rs() == 0) value = addend;
        if (value) {
            line.mnemonic = "li";
            line.category = InstructionCategory::LoadStore;
            line.target = *value;
            Append(line.operands, Reg(f.Rt()), ",#$");
            AppendHex(line.operands, *value, 8);
            if (WantComment()) {
                Append(line.comment, "// ", Reg(f.Rt()), " = 0x");
                AppendHex(line.comment, *value, 8);
            }
            return;
        }
    }

    line.category = InstructionCategory::Arithmetic;
    Append(line.operands, Reg(f.Rt()), ",", Reg(f.Rs()), ",#$");
    AppendHex(line.operands, f.Immediate(), 4);
    if (!WantComment()) return;
    std::string& c = line.comment;
    switch (entry.form) {
        case OpForm::AddImmediate:
            // A negative immediate is shown as a subtraction of its magnitude, so 0xFFF0 reads "-
            // 0x0010".
            if (f.SignedImmediate() < 0) {
                Append(c, "// ", Reg(f.Rt()), " = ", Reg(f.Rs()), " - 0x");
                AppendHex(c, static_cast<std::uint32_t>(-f.SignedImmediate()), 4);
            } else {
                Append(c, "// ", Reg(f.Rt()), " = ", Reg(f.Rs()), " + 0x");
                AppendHex(c, f.Immediate(), 4);
            }
            return;
        case OpForm::CompareImmediate:
            // The comment shows the raw 16-bit immediate.
            Append(c, "// ", Reg(f.Rt()), " = (", Reg(f.Rs()), " < 0x");
            AppendHex(c, f.Immediate(), 4);
            c.append(")? 1: 0");
            return;
        default:  // andi, ori, xori
            Append(c, "// ", Reg(f.Rt()), " = ", Reg(f.Rs()), " ", entry.op, " 0x");
            AppendHex(c, f.Immediate(), 4);
            return;
    }
}

void CDisassembler::DecodeLoadStore(DisasmLine& line, const Fields& f, const OpEntry& entry) {
    line.category = InstructionCategory::LoadStore;
    line.storeWidth = entry.storeWidth;
    std::optional<std::uint32_t> address;
    if (Option(DisasmOption::LuiToAddress)) {
        // A lui pairing wins over gp-relative addressing.
        if (auto upper = PairedUpper(f.Rs()))
            address = *upper + static_cast<std::uint32_t>(f.SignedImmediate());
    }
    if (!address && Option(DisasmOption::GpRelative) && f.Rs() == kRegisterGp)
        address = static_cast<std::uint32_t>(RegisterValue(kRegisterGp)) +
                  static_cast<std::uint32_t>(f.SignedImmediate());

    Append(line.operands, Reg(f.Rt()), ",");
    if (address) {
        line.target = *address;
        AppendTargetOperand(line, *address, LookupLabel(*address));
        return;
    }
    // Without an absolute address the operand is "$offset(rs)", a form the assembler can read
    // back.
    line.operands.push_back('$');
    AppendHex(line.operands, f.Immediate(), 4);
    Append(line.operands, "(", Reg(f.Rs()), ")");
}

}  // namespace tavik
