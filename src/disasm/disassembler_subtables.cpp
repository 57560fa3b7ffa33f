// Decoding of the SPECIAL functions, the REGIMM branches and the coprocessor forms.
#include "disasm/disasm_text.h"
#include "disasm/disassembler.h"

namespace tavik {

using disasm_text::Append;
using disasm_text::Reg;
using text::AppendDecimal;
using text::AppendHex;

void CDisassembler::DecodeSpecial(DisasmLine& line, const Fields& f) {
    const OpEntry& entry = kSpecialTable[f.word & 0x3F];
    line.mnemonic.assign(entry.mnemonic);
    std::string& o = line.operands;
    std::string& c = line.comment;
    const bool comment = WantComment();
    // sra and srav print their operator as a "(sign)" prefix to the source.
    const bool arithmeticShift = entry.op == "(sign)";
    const std::string_view shiftOp = arithmeticShift ? ">>" : entry.op;
    const std::string_view shiftPrefix = arithmeticShift ? "(sign)" : "";

    switch (entry.form) {
        case OpForm::ShiftImmediate:
            line.category = InstructionCategory::Arithmetic;
            Append(o, Reg(f.rd), ",", Reg(f.rt), ",#");
            AppendDecimal(o, static_cast<std::uint32_t>(f.sa), 2);
            if (comment) {
                Append(c, "// ", Reg(f.rd), " = ", shiftPrefix, Reg(f.rt), " ", shiftOp, " ");
                AppendDecimal(c, static_cast<std::uint32_t>(f.sa));
            }
            return;
        case OpForm::ShiftVariable:
            line.category = InstructionCategory::Arithmetic;
            Append(o, Reg(f.rd), ",", Reg(f.rt), ",", Reg(f.rs));
            if (comment)
                Append(c, "// ", Reg(f.rd), " = ", shiftPrefix, Reg(f.rt), " ", shiftOp, " ",
                       Reg(f.rs));
            return;
        case OpForm::JumpRegister:
            line.category = InstructionCategory::Jump;
            o.append(Reg(f.rs));
            line.stepInto = line.stepOver = static_cast<std::uint32_t>(RegisterValue(f.rs));
            line.isReturn = f.rs == kRegisterRa;
            if (comment) {
                if (f.rs == kRegisterRa)
                    c.append("// return");
                else
                    Append(c, "// goto ", Reg(f.rs));
            }
            return;
        case OpForm::JumpLinkRegister:
            line.category = InstructionCategory::Jump;
            if (f.rd == kRegisterRa)
                o.append(Reg(f.rs));
            else
                Append(o, Reg(f.rd), ",", Reg(f.rs));
            line.stepInto = static_cast<std::uint32_t>(RegisterValue(f.rs));
            line.stepOver = line.returnAddress = f.address + 8;
            if (comment) Append(c, "// ", Reg(f.rs), "()");
            return;
        case OpForm::Syscall:
            line.category = InstructionCategory::Special;
            return;
        case OpForm::Break:
            line.category = InstructionCategory::Special;
            o.push_back('$');
            AppendHex(o, (f.word >> 6) & 0xFFFFF, 8);
            return;
        case OpForm::MoveFromHiLo:
            line.category = InstructionCategory::Arithmetic;
            o.append(Reg(f.rd));
            if (comment) Append(c, "// ", Reg(f.rd), " = ", entry.op);
            return;
        case OpForm::MoveToHiLo:
            line.category = InstructionCategory::Arithmetic;
            o.append(Reg(f.rs));
            if (comment) Append(c, "// ", entry.op, " = ", Reg(f.rs));
            return;
        case OpForm::MultiplyDivide:
            line.category = InstructionCategory::Arithmetic;
            Append(o, Reg(f.rs), ",", Reg(f.rt));
            if (!comment) return;
            if (entry.op == "*")
                Append(c, "// HILO = ", Reg(f.rs), " * ", Reg(f.rt));
            else
                Append(c, "// LO = ", Reg(f.rs), " / ", Reg(f.rt), " ; HI = ", Reg(f.rs), " % ",
                       Reg(f.rt));
            return;
        case OpForm::ThreeRegister:
            return DecodeThreeRegister(line, f, entry);
        case OpForm::CompareRegister:
            line.category = InstructionCategory::Arithmetic;
            Append(o, Reg(f.rd), ",", Reg(f.rs), ",", Reg(f.rt));
            if (comment)
                Append(c, "// ", Reg(f.rd), " = (", Reg(f.rs), " < ", Reg(f.rt), ")? 1: 0");
            return;
        default:
            return;  // undefined function
    }
}

void CDisassembler::DecodeThreeRegister(DisasmLine& line, const Fields& f, const OpEntry& entry) {
    std::string& o = line.operands;
    std::string& c = line.comment;
    if (entry.rewrite == OpRewrite::Move && Option(DisasmOption::Move) &&
        (f.rs == 0 || f.rt == 0)) {
        const int source = f.rs == 0 ? f.rt : f.rs;
        line.mnemonic = "mov";
        line.category = InstructionCategory::LoadStore;
        Append(o, Reg(f.rd), ",", Reg(source));
        if (WantComment()) Append(c, "// ", Reg(f.rd), " = ", Reg(source));
        return;
    }
    line.category = InstructionCategory::Arithmetic;
    if (entry.rewrite == OpRewrite::Negate && Option(DisasmOption::Negate) && f.rs == 0) {
        line.mnemonic = "negu";
        Append(o, Reg(f.rd), ",", Reg(f.rt));
        if (WantComment()) Append(c, "// ", Reg(f.rd), " = -", Reg(f.rt));
        return;
    }
    Append(o, Reg(f.rd), ",", Reg(f.rs), ",", Reg(f.rt));
    if (WantComment()) Append(c, "// ", Reg(f.rd), " = ", Reg(f.rs), " ", entry.op, " ", Reg(f.rt));
}

void CDisassembler::DecodeRegimm(DisasmLine& line, const Fields& f) {
    const OpEntry& entry = kRegimmTable[static_cast<std::size_t>(f.rt)];
    line.mnemonic.assign(entry.mnemonic);
    if (entry.form != OpForm::Undefined) DecodeBranch(line, f, entry);
}

void CDisassembler::DecodeCoprocessor(DisasmLine& line, const Fields& f) {
    line.category = InstructionCategory::Coprocessor;
    const char unit = static_cast<char>('0' + ((f.word >> 26) & 3));
    const bool command = (f.word & 0x02000000) != 0;
    if (unit == '0' && command) {
        line.mnemonic.assign(kCop0Functions[f.word & 31]);
        return;
    }
    const OpEntry& entry = kCoprocessorTable[static_cast<std::size_t>(f.rs)];
    switch (entry.form) {
        case OpForm::CopMove:
            line.mnemonic = entry.mnemonic;
            line.mnemonic.push_back(unit);
            Append(line.operands, Reg(f.rt), ",", Reg(f.rd));
            return;
        case OpForm::CopBranch: {
            const std::uint32_t target = f.pc4 + static_cast<std::uint32_t>(f.simm) * 4;
            line.mnemonic = entry.mnemonic;
            line.mnemonic.push_back(unit);
            line.mnemonic.push_back((f.word & 0x00010000) ? 't' : 'f');
            line.target = target;
            AppendTargetOperand(line, target, LookupLabel(target));
            return;
        }
        case OpForm::CopCommand:  // the mnemonic stays copN
            line.operands.push_back('$');
            AppendHex(line.operands, f.word & 0x01FFFFFF, 8);
            return;
        default:
            line.mnemonic.clear();
            return;
    }
}

}  // namespace tavik
