#pragma once

#include <array>

#include "disasm/disassembler.h"
#include "platform/profile.h"

namespace tavik {

inline constexpr const char* kDisasmSection = "Disasm";

// The seven display flags of the disassembler as the profile and the Asm
// Display Options dialog see them: "Option0".."Option5" and "Comment".
struct DisasmFlags {
    std::array<bool, kDisasmOptionCount> options{};  // by DisasmOption
    bool comment = true;

    bool operator==(const DisasmFlags&) const = default;

    static DisasmFlags From(const CDisassembler& disassembler);
    void ApplyTo(CDisassembler& disassembler) const;
};

// A value other than 0 or 1 takes the default.
DisasmFlags LoadDisasmFlags(const Profile& profile);
void SaveDisasmFlags(Profile& profile, const DisasmFlags& flags);

}  // namespace tavik
