#pragma once

#include <string>
#include <string_view>

#include "disasm/mips_tables.h"
#include "disasm/text_append.h"

// Small helpers the decoding files share to build operand and comment texts.
namespace tavik::disasm_text {

template <typename... Parts>
inline void Append(std::string& out, const Parts&... parts) {
    (out.append(std::string_view(parts)), ...);
}

inline std::string_view Reg(int number) {
    return kRegisterNames[static_cast<std::size_t>(number & 31)];
}

}  // namespace tavik::disasm_text
