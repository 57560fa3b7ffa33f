/*
 * Assembles one line of text, in the syntax the disassembler prints, into a 32-bit instruction
 * word. Assemble tokenizes the line into source_, looks up the first token across the opcode
 * tables, and hands the rest to Encode. Encode checks the operand count for the entry's form and
 * puts the table index into the opcode, function or REGIMM field. It then reads the operands in
 * text order through OperandReader. A wrong count, an unassemblable form or any bad operand yields
 * kFailed, and branch and jump targets are measured from the public address member, so that must
 * be set before Assemble.
 */
#include "disasm/assembler.h"

#include <optional>
#include <span>

#include "disasm/assembler_operands.h"
#include "disasm/mips_tables.h"

namespace tavik {

namespace {

using namespace asm_operands;

// Tells Encode which field the matched table index belongs in; a Pseudo match contributes no field
// and its form builds the whole word.
enum class TableKind { Primary, Special, Regimm, Pseudo };

struct Found {
    const OpEntry* entry;
    TableKind table;
    std::uint32_t index;  // opcode, function or REGIMM code
};

// Linear scan for an exact mnemonic; the position in the table is returned as the code, so entry 9
// of the primary table becomes opcode 9, which Encode shifts to 0x24000000.
template <std::size_t N>
std::optional<Found> FindIn(const std::array<OpEntry, N>& table, TableKind kind,
                            std::string_view mnemonic) {
    for (std::size_t i = 0; i < N; ++i)
        if (table[i].mnemonic == mnemonic)
            return Found{&table[i], kind, static_cast<std::uint32_t>(i)};
    return std::nullopt;
}

// First exact match in table order: primary, SPECIAL, REGIMM, pseudo.
std::optional<Found> FindMnemonic(std::string_view mnemonic) {
    if (auto found = FindIn(kPrimaryTable, TableKind::Primary, mnemonic)) return found;
    if (auto found = FindIn(kSpecialTable, TableKind::Special, mnemonic)) return found;
    if (auto found = FindIn(kRegimmTable, TableKind::Regimm, mnemonic)) return found;
    return FindIn(kPseudoTable, TableKind::Pseudo, mnemonic);
}

// These place a register number, 0-31 for one of the 32 names, into the rs (bits 21-25), rt
// (16-20) or rd (11-15) field.
constexpr std::uint32_t Rs(std::uint32_t r) {
    return r << 21;
}
constexpr std::uint32_t Rt(std::uint32_t r) {
    return r << 16;
}
constexpr std::uint32_t Rd(std::uint32_t r) {
    return r << 11;
}

// Reads the operand tokens in order; any failure makes the whole line fail.
class OperandReader {
  public:
    OperandReader(std::span<const std::string_view> operands, std::uint32_t address)
        : operands_(operands), address_(address) {}

    // Each reader consumes the next token; when tokens run out Next yields an empty view, so a
    // short line fails in the parser instead of reading past the span.
    std::uint32_t Register() { return Take(ParseRegister(Next())); }
    std::uint32_t Number(std::uint64_t limit) { return Take(ParseNumber(Next(), limit)); }
    std::uint32_t BranchOffset() { return Take(ParseBranchOffset(Next(), address_)); }
    std::uint32_t JumpIndex() { return Take(ParseJumpIndex(Next(), address_)); }
    bool ok() const { return ok_; }

  private:
    std::string_view Next() {
        return next_ < operands_.size() ? operands_[next_++] : std::string_view{};
    }
    // A failure only clears ok_ and returns 0, so Encode can keep composing the word and check
    // ok() once at the end.
    std::uint32_t Take(std::optional<std::uint32_t> value) {
        if (!value) ok_ = false;
        return value.value_or(0);
    }

    std::span<const std::string_view> operands_;
    std::uint32_t address_;
    std::size_t next_ = 0;
    bool ok_ = true;
};

// Operand count (mnemonic excluded) each form takes; -1 for any count.
int OperandCount(OpForm form, std::size_t given) {
    switch (form) {
        case OpForm::Jump:
        case OpForm::JumpRegister:
        case OpForm::Break:
        case OpForm::MoveFromHiLo:
        case OpForm::MoveToHiLo:
            return 1;
        case OpForm::BranchZero:
        case OpForm::BranchZeroLink:
        case OpForm::LoadUpper:
        case OpForm::MultiplyDivide:
        case OpForm::LoadImmediate:
        case OpForm::Move:
        case OpForm::Negate:
            return 2;
        case OpForm::BranchCompare:
        case OpForm::AddImmediate:
        case OpForm::CompareImmediate:
        case OpForm::LogicImmediate:
        case OpForm::Load:
        case OpForm::Store:
        case OpForm::ShiftImmediate:
        case OpForm::ShiftVariable:
        case OpForm::ThreeRegister:
        case OpForm::CompareRegister:
            return 3;
        case OpForm::JumpLinkRegister:
            // "jalr rs" has one operand and links through ra; any other count is checked against
            // two, so three operands fail.
            return given == 1 ? 1 : 2;
        case OpForm::Syscall:
            // Syscall accepts any number of operands and reads none of them.
            return -1;
        default:
            return -2;  // not assemblable: coprocessor forms and holes
    }
}

// li loads a 16-bit value with the instruction that gives exactly that value:
// addiu sign-extends, so 8000-FFFF go through ori. Sign-extended values
// (FFFF8000-FFFFFFFF, as the disassembler shows them) go through addiu.
std::optional<std::uint32_t> EncodeLoadImmediate(std::uint32_t rt, std::uint32_t value) {
    // The rs field is left 0, so both forms read from zero. 0x1234 becomes addiu with 0x1234, and
    // 0xFFFFFFFE becomes addiu with 0xFFFE, which sign-extends back to 0xFFFFFFFE.
    if (value < 0x8000 || value >= 0xFFFF8000) return kOpAddiu << 26 | Rt(rt) | (value & 0xFFFF);
    // 0x8000-0xFFFF need zero extension, so ori; a value like 0x12345 fits neither and fails.
    if (value <= 0xFFFF) return kOpOri << 26 | Rt(rt) | value;
    return std::nullopt;
}

std::uint32_t Encode(const Found& found, std::span<const std::string_view> operands,
                     std::uint32_t address) {
    const OpForm form = found.entry->form;
    const int wanted = OperandCount(form, operands.size());
    // -1 skips the count comparison; any other count must match exactly.
    if (wanted == -2 || (wanted >= 0 && static_cast<std::size_t>(wanted) != operands.size()))
        return CAssembler::kFailed;

    std::uint32_t word = 0;
    switch (found.table) {
        case TableKind::Primary:
            word = found.index << 26;
            break;
        case TableKind::Special:
            word = found.index;
            break;
        case TableKind::Regimm:
            // REGIMM words carry opcode 1 with their code in the rt field.
            word = 1u << 26 | Rt(found.index);
            break;
        case TableKind::Pseudo:
            break;
    }

    OperandReader in(operands, address);
    switch (form) {
        case OpForm::Jump:
            word |= in.JumpIndex();
            break;
        case OpForm::BranchCompare: {
            // Operands are read into locals first because the order in which the operands of | are
            // evaluated is unspecified, and each reader call takes the next token.
            const std::uint32_t rs = in.Register();
            const std::uint32_t rt = in.Register();
            word |= Rs(rs) | Rt(rt) | in.BranchOffset();
            break;
        }
        case OpForm::BranchZero:
        case OpForm::BranchZeroLink: {
            const std::uint32_t rs = in.Register();
            word |= Rs(rs) | in.BranchOffset();
            break;
        }
        case OpForm::AddImmediate:
        case OpForm::CompareImmediate:
        case OpForm::LogicImmediate: {
            const std::uint32_t rt = in.Register();
            const std::uint32_t rs = in.Register();
            // Text order is rt, rs, immediate; the limit admits 0-FFFF only, so a negative value
            // must be written as its 16-bit pattern.
            word |= Rs(rs) | Rt(rt) | in.Number(kImm16Limit);
            break;
        }
        case OpForm::LoadUpper: {
            const std::uint32_t rt = in.Register();
            word |= Rt(rt) | in.Number(kImm16Limit);
            break;
        }
        case OpForm::Load:
        case OpForm::Store: {
            const std::uint32_t rt = in.Register();
            // Tokenize blanked the parentheses, so "offset(rs)" arrives as two tokens after rt.
            const std::uint32_t offset = in.Number(kImm16Limit);
            word |= Rs(in.Register()) | Rt(rt) | offset;
            break;
        }
        case OpForm::ShiftImmediate: {
            const std::uint32_t rd = in.Register();
            const std::uint32_t rt = in.Register();
            // Shift amount 0-31 goes into bits 6-10.
            word |= Rt(rt) | Rd(rd) | in.Number(32) << 6;
            break;
        }
        case OpForm::ShiftVariable: {
            const std::uint32_t rd = in.Register();
            const std::uint32_t rt = in.Register();
            word |= Rs(in.Register()) | Rt(rt) | Rd(rd);
            break;
        }
        case OpForm::JumpRegister:
            word |= Rs(in.Register());
            break;
        case OpForm::JumpLinkRegister: {
            const std::uint32_t rd = operands.size() == 2 ? in.Register() : kRegisterRa;
            word |= Rs(in.Register()) | Rd(rd);
            break;
        }
        case OpForm::Syscall:
            break;
        case OpForm::Break:
            // The break code must be below 0x100000 (20 bits) and goes into bits 6-25.
            word |= in.Number(0x100000) << 6;
            break;
        case OpForm::MoveFromHiLo:
            word |= Rd(in.Register());
            break;
        case OpForm::MoveToHiLo:
            word |= Rs(in.Register());
            break;
        case OpForm::MultiplyDivide: {
            const std::uint32_t rs = in.Register();
            word |= Rs(rs) | Rt(in.Register());
            break;
        }
        case OpForm::ThreeRegister:
        case OpForm::CompareRegister: {
            const std::uint32_t rd = in.Register();
            const std::uint32_t rs = in.Register();
            word |= Rs(rs) | Rt(in.Register()) | Rd(rd);
            break;
        }
        case OpForm::LoadImmediate: {
            const std::uint32_t rt = in.Register();
            const std::uint32_t value = in.Number(kValue32Limit);
            // LoadImmediate builds its own word and returns early, so the operand failure must be
            // checked here.
            if (!in.ok()) return CAssembler::kFailed;
            return EncodeLoadImmediate(rt, value).value_or(CAssembler::kFailed);
        }
        case OpForm::Move: {  // addu rd, rs, zero
            const std::uint32_t rd = in.Register();
            // The word is assigned, not OR-ed, giving opcode 0 with rt left as zero, so mov rd,rs
            // encodes addu rd,rs,zero.
            word = Rs(in.Register()) | Rd(rd) | kFunctionAddu;
            break;
        }
        case OpForm::Negate: {  // subu rd, zero, rt
            const std::uint32_t rd = in.Register();
            word = Rt(in.Register()) | Rd(rd) | kFunctionSubu;
            break;
        }
        default:
            return CAssembler::kFailed;
    }
    return in.ok() ? word : CAssembler::kFailed;
}

bool IsBlank(char c) {
    // Commas and parentheses count as blanks, so "lw x,$0010(y)" splits into lw, x, $0010 and y.
    return c == ' ' || c == ',' || c == '(' || c == ')' || c == '\t';
}

}  // namespace

void CAssembler::Tokenize(std::string_view text) {
    // The text is copied so the token views stay valid after the caller's string goes away;
    // lower-casing lets mnemonics and hex digits a-f match.
    source_.assign(text);
    for (char& c : source_) {
        if (IsBlank(c))
            c = ' ';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    tokenCount_ = 0;
    const std::string_view all(source_);
    std::size_t i = 0;
    // At most kMaxTokens views are stored; each runs from a non-blank to the next blank or the
    // end.
    while (tokenCount_ < kMaxTokens) {
        i = all.find_first_not_of(' ', i);
        if (i == std::string_view::npos) break;
        std::size_t end = all.find(' ', i);
        if (end == std::string_view::npos) end = all.size();
        tokens_[tokenCount_++] = all.substr(i, end - i);
        i = end;
    }
}

std::uint32_t CAssembler::Assemble(std::string_view text) {
    Tokenize(text);
    if (tokenCount_ == 0) return kFailed;
    // nop is the all-zero word, the one the disassembler prints as nop.
    if (tokenCount_ == 1 && tokens_[0] == "nop") return 0;
    const auto found = FindMnemonic(tokens_[0]);
    if (!found) return kFailed;
    // The span skips the mnemonic, so Encode sees the operands only.
    return Encode(*found, std::span<const std::string_view>(tokens_.data() + 1, tokenCount_ - 1),
                  address);
}

}  // namespace tavik
