#pragma once

#include <cstdint>
#include <string>

#include "disasm/assembler.h"
#include "disasm/disassembler.h"
#include "protocol/memory_regions.h"

namespace tavik {

// The Label Editor's "Value :" and "Op. Code :" fields, kept in step: a typed
// value is disassembled, a typed instruction assembled. Only the user's edits
// come in here; afterwards ValueText and OpCodeText are what the fields show
// (the dialog rewrites a field only when its text differs).
class LabelEditorFields {
  public:
    // The field decodes with the display forms off (no li, mov or negu, no
    // gp-relative addresses) and without labels, so every op-code it shows
    // assembles back to its own word. The assembler's address becomes `address`.
    LabelEditorFields(CAssembler& assembler, PsxAddress address, std::uint32_t word,
                      std::uint32_t first);

    // Hex digits only, at most eight: empty is the word 0 ("nop"), a wrong
    // character changes nothing (the field shows its last text again).
    void ValueEdited(const std::string& text);
    // A text that does not assemble empties the value field and leaves the
    // word unset until a valid value, op-code or Restore.
    void OpCodeEdited(const std::string& text);
    // "restore": the word before the first edit, in both fields.
    void Restore();

    std::uint32_t Word() const { return word_; }
    bool WordValid() const { return valid_; }
    const std::string& ValueText() const { return valueText_; }
    const std::string& OpCodeText() const { return opCodeText_; }

    // "%s %s" of mnemonic and operands (no blank after an operand-less one).
    std::string OpCodeOf(std::uint32_t word);

  private:
    void ShowWord(std::uint32_t word);

    CDisassembler disassembler_;
    CAssembler& assembler_;
    PsxAddress address_;
    std::uint32_t first_;
    std::uint32_t word_;
    bool valid_ = true;
    std::string valueText_;
    std::string opCodeText_;
};

}  // namespace tavik
