// Decoding of the SPECIAL functions, the REGIMM branches and the coprocessor forms.
#include "disasm/disasm_text.h"
#include "disasm/disassembler.h"

namespace tavik {

using disasm_text::Append;
using disasm_text::Reg;
using text::AppendDecimal;
using text::AppendHex;

// Selects the row by the function field and copies its mnemonic before the switch, so a hole row
// leaves an empty mnemonic, no operands and no category. Each case fills operands and category,
// and writes a pseudo-C line into the comment only when WantComment() is true.
void CDisassembler::DecodeSpecial(DisasmLine& line, const Fields& f) {
    const OpEntry& entry = kSpecialTable[f.Funct()];
    line.mnemonic.assign(entry.mnemonic);
    std::string& o = line.operands;
    std::string& c = line.comment;
    const bool comment = WantComment();
    // sra and srav print their operator as a "(sign)" prefix to the source.
    const bool arithmeticShift = entry.op == "(sign)";
    // Worked case: sra with shamt 3 prints operands rd,rt,#03 and the comment rd = (sign)rt >> 3.
    // srl gets the table's own >> and an empty prefix.
    const std::string_view shiftOp = arithmeticShift ? ">>" : entry.op;
    const std::string_view shiftPrefix = arithmeticShift ? "(sign)" : "";

    switch (entry.form) {
        case OpForm::ShiftImmediate:
            line.category = InstructionCategory::Arithmetic;
            Append(o, Reg(f.Rd()), ",", Reg(f.Rt()), ",#");
            // At least two digits: shamt 3 prints as 03, while the comment below uses
            // AppendDecimal's one-digit minimum and prints 3.
            AppendDecimal(o, f.Shamt(), 2);
            if (comment) {
                Append(c, "// ", Reg(f.Rd()), " = ", shiftPrefix, Reg(f.Rt()), " ", shiftOp, " ");
                AppendDecimal(c, f.Shamt());
            }
            return;
        case OpForm::ShiftVariable:
            line.category = InstructionCategory::Arithmetic;
            Append(o, Reg(f.Rd()), ",", Reg(f.Rt()), ",", Reg(f.Rs()));
            if (comment)
                Append(c, "// ", Reg(f.Rd()), " = ", shiftPrefix, Reg(f.Rt()), " ", shiftOp, " ",
                       Reg(f.Rs()));
            return;
        case OpForm::JumpRegister:
            line.category = InstructionCategory::Jump;
            o.append(Reg(f.Rs()));
            // jr does not link, so stepping into and stepping over both go to the register's
            // current value, truncated to 32 bits. Only a jump through ra counts as a return.
            line.stepInto = line.stepOver = static_cast<std::uint32_t>(RegisterValue(f.Rs()));
            line.isReturn = f.Rs() == kRegisterRa;
            if (comment) {
                if (f.Rs() == kRegisterRa)
                    c.append("// return");
                else
                    Append(c, "// goto ", Reg(f.Rs()));
            }
            return;
        case OpForm::JumpLinkRegister:
            line.category = InstructionCategory::Jump;
            // With ra as the link register the rd operand is left out, matching the jalr [rd,] rs
            // form.
            if (f.Rd() == kRegisterRa)
                o.append(Reg(f.Rs()));
            else
                Append(o, Reg(f.Rd()), ",", Reg(f.Rs()));
            line.stepInto = static_cast<std::uint32_t>(RegisterValue(f.Rs()));
            // Stepping over resumes two words past the jump, after its delay slot: a jalr at
            // 0x80010000 gives 0x80010008.
            line.stepOver = line.returnAddress = f.address + 8;
            if (comment) Append(c, "// ", Reg(f.Rs()), "()");
            return;
        case OpForm::Syscall:
            line.category = InstructionCategory::Special;
            return;
        case OpForm::Break:
            line.category = InstructionCategory::Special;
            o.push_back('$');
            AppendHex(o, f.Code(), 8);
            return;
        case OpForm::MoveFromHiLo:
            line.category = InstructionCategory::Arithmetic;
            o.append(Reg(f.Rd()));
            if (comment) Append(c, "// ", Reg(f.Rd()), " = ", entry.op);
            return;
        case OpForm::MoveToHiLo:
            line.category = InstructionCategory::Arithmetic;
            o.append(Reg(f.Rs()));
            if (comment) Append(c, "// ", entry.op, " = ", Reg(f.Rs()));
            return;
        case OpForm::MultiplyDivide:
            line.category = InstructionCategory::Arithmetic;
            Append(o, Reg(f.Rs()), ",", Reg(f.Rt()));
            if (!comment) return;
            // mult and multu carry *, while div and divu carry /; any other operator on a
            // MultiplyDivide row would fall into the divide comment.
            if (entry.op == "*")
                Append(c, "// HILO = ", Reg(f.Rs()), " * ", Reg(f.Rt()));
            else
                Append(c, "// LO = ", Reg(f.Rs()), " / ", Reg(f.Rt()), " ; HI = ", Reg(f.Rs()),
                       " % ", Reg(f.Rt()));
            return;
        case OpForm::ThreeRegister:
            return DecodeThreeRegister(line, f, entry);
        case OpForm::CompareRegister:
            line.category = InstructionCategory::Arithmetic;
            Append(o, Reg(f.Rd()), ",", Reg(f.Rs()), ",", Reg(f.Rt()));
            if (comment)
                Append(c, "// ", Reg(f.Rd()), " = (", Reg(f.Rs()), " < ", Reg(f.Rt()), ")? 1: 0");
            return;
        // Hole rows and any form this switch does not list end here with the table's mnemonic and
        // no operands.
        default:
            return;  // undefined function
    }
}

// Rows flagged Move (add, addu, or) become mov when the Move option is on and either source is
// register 0, so addu rd,zero,rt prints as mov rd,rt. Rows flagged Negate (sub, subu) become negu
// when that option is on and rs is 0.
void CDisassembler::DecodeThreeRegister(DisasmLine& line, const Fields& f, const OpEntry& entry) {
    std::string& o = line.operands;
    std::string& c = line.comment;
    if (entry.rewrite == OpRewrite::Move && Option(DisasmOption::Move) &&
        (f.Rs() == 0 || f.Rt() == 0)) {
        // When both sources are 0 this picks rt, which is also 0, so the line reads as a move from
        // register 0.
        const int source = f.Rs() == 0 ? f.Rt() : f.Rs();
        line.mnemonic = "mov";
        // The mov form is coloured as a load/store; everything past this return is arithmetic.
        line.category = InstructionCategory::LoadStore;
        Append(o, Reg(f.Rd()), ",", Reg(source));
        if (WantComment()) Append(c, "// ", Reg(f.Rd()), " = ", Reg(source));
        return;
    }
    line.category = InstructionCategory::Arithmetic;
    if (entry.rewrite == OpRewrite::Negate && Option(DisasmOption::Negate) && f.Rs() == 0) {
        line.mnemonic = "negu";
        Append(o, Reg(f.Rd()), ",", Reg(f.Rt()));
        if (WantComment()) Append(c, "// ", Reg(f.Rd()), " = -", Reg(f.Rt()));
        return;
    }
    Append(o, Reg(f.Rd()), ",", Reg(f.Rs()), ",", Reg(f.Rt()));
    if (WantComment())
        Append(c, "// ", Reg(f.Rd()), " = ", Reg(f.Rs()), " ", entry.op, " ", Reg(f.Rt()));
}

// Selects the row by rt. Only four rows are defined, and an undefined row keeps its empty mnemonic
// and gets no operands or category from here.
void CDisassembler::DecodeRegimm(DisasmLine& line, const Fields& f) {
    const OpEntry& entry = kRegimmTable[f.Rt()];
    line.mnemonic.assign(entry.mnemonic);
    if (entry.form != OpForm::Undefined) DecodeBranch(line, f, entry);
}

void CDisassembler::DecodeCoprocessor(DisasmLine& line, const Fields& f) {
    line.category = InstructionCategory::Coprocessor;
    // Digit of the unit, used both to test for COP0 and to complete mnemonics: mfc with unit 2
    // gives mfc2.
    const char unit = static_cast<char>('0' + f.CoprocessorNumber());
    // A COP0 command names a system function by its low five bits; unlisted functions leave the
    // mnemonic empty.
    if (unit == '0' && f.IsCoprocessorCommand()) {
        // kCop0Functions has a row for each value of the function's low five bits.
        line.mnemonic.assign(kCop0Functions[f.Funct() & 31]);
        return;
    }
    const OpEntry& entry = kCoprocessorTable[f.Rs()];
    switch (entry.form) {
        case OpForm::CopMove:
            line.mnemonic = entry.mnemonic;
            line.mnemonic.push_back(unit);
            Append(line.operands, Reg(f.Rt()), ",", Reg(f.Rd()));
            return;
        case OpForm::CopBranch: {
            // The target comes from the branch offset relative to pc4. The same value is stored in
            // the line and shown with any label found for it.
            const std::uint32_t target = f.BranchDestination(f.pc4);
            line.mnemonic = entry.mnemonic;
            line.mnemonic.push_back(unit);
            line.mnemonic.push_back((f.Rt() & 1) != 0 ? 't' : 'f');  // rt bit 0: branch on true
            line.target = target;
            AppendTargetOperand(line, target, LookupLabel(target));
            return;
        }
        case OpForm::CopCommand:  // the mnemonic stays copN
            line.operands.push_back('$');
            AppendHex(line.operands, f.CoprocessorCommand(), 8);
            return;
        default:
            // rs values with no row, such as 1 or 3, clear whatever mnemonic the line held, so it
            // shows none.
            line.mnemonic.clear();
            return;
    }
}

}  // namespace tavik
