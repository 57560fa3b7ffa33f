#pragma once

namespace tavik::gui {

// Control IDs of the Colors dialog (template 155).
enum ColorsDlgId : int {
    IDC_COLOR_GROUP = 1000,
    IDC_COLOR_ITEM = 1001,
    IDC_CHOOSE_COLOR = 1002,
    IDC_COLOR_PREVIEW = 1003,
};

// Control IDs of the Asm Display Options dialog (template 156). The six
// option boxes follow each other in the order of DisasmOption.
enum AsmOptionsDlgId : int {
    IDC_ASM_OPTION0 = 1010,
    IDC_ASM_COMMENT = 1016,
    IDC_ASM_WIDTH = 1017,
};

}  // namespace tavik::gui
