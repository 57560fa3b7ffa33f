/*
 * Keeps the value and op-code texts of the Label Editor in step with one word. A hex value edit
 * disassembles the word, and an op-code edit assembles it. valid_ records whether the last op-code
 * text assembled, and first_ is held for Restore.
 */
#include "labels/label_editor_fields.h"

#include "disasm/disasm_line.h"
#include "numbers/hex_address.h"
#include "numbers/hex_digits.h"

namespace tavik {

namespace {

constexpr std::size_t kValueDigits = 8;

}  // namespace

LabelEditorFields::LabelEditorFields(CAssembler& assembler, PsxAddress address, std::uint32_t word,
                                     std::uint32_t first)
    : assembler_(assembler), address_(address), first_(first), word_(word) {
    // The shared assembler is pointed at this address before any assembly, and OpCodeEdited points
    // it there again each time.
    assembler_.address = address_;
    ShowWord(word);
}

std::string LabelEditorFields::OpCodeOf(std::uint32_t word) {
    // One word on its own: no lui above it to pair with.
    disassembler_.PrimeWithPrevious(0);
    DisasmLine line;
    disassembler_.Decode(line, address_, word);
    std::string text = line.mnemonic;
    if (!line.operands.empty()) {
        text.push_back(' ');
        text.append(line.operands);
    }
    return text;
}

void LabelEditorFields::ShowWord(std::uint32_t word) {
    word_ = word;
    valid_ = true;
    valueText_ = Hex8Digits(word);
    opCodeText_ = OpCodeOf(word);
}

void LabelEditorFields::ValueEdited(const std::string& text) {
    // More than 8 digits or any non-hex character leaves all fields as they were. An empty text
    // gives word 0, and "1A" gives 0x1A.
    if (text.size() > kValueDigits) return;
    std::uint32_t value = 0;
    for (const char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0) return;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    word_ = value;
    valid_ = true;
    // The typed text is kept as typed, not widened to eight digits.
    valueText_ = text;
    opCodeText_ = OpCodeOf(value);
}

void LabelEditorFields::OpCodeEdited(const std::string& text) {
    opCodeText_ = text;
    assembler_.address = address_;
    const std::uint32_t word = assembler_.Assemble(text);
    if (word == CAssembler::kFailed) {
        // A failed assembly empties the value text and marks the word invalid, which Validate
        // refuses on OK.
        valid_ = false;
        valueText_.clear();
        return;
    }
    word_ = word;
    valid_ = true;
    valueText_ = Hex8Digits(word);
}

void LabelEditorFields::Restore() {
    ShowWord(first_);
}

}  // namespace tavik
