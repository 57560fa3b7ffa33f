/*
 * Moves the disassembler's display flags between a live CDisassembler and the "Disasm" profile
 * section, with DisasmFlags carrying them: From and ApplyTo copy the flags out of and into the
 * disassembler, and LoadDisasmFlags and SaveDisasmFlags read and write them as 0/1 numbers. Index
 * i of options stands for DisasmOption i everywhere, and its key is "Option" followed by i.
 */
#include "display/disasm_flags.h"

#include <string>

#include "display/ranged_int.h"

namespace tavik {

namespace {

// Flags are stored as 0 or 1; any other stored number fails this range and falls back to the
// default.
constexpr IntRange kFlagRange{0, 1};

std::string OptionKey(std::size_t index) {
    return "Option" + std::to_string(index);
}

}  // namespace

DisasmFlags DisasmFlags::From(const CDisassembler& disassembler) {
    DisasmFlags flags;
    for (std::size_t i = 0; i < flags.options.size(); ++i)
        flags.options[i] = disassembler.Option(static_cast<DisasmOption>(i));
    flags.comment = disassembler.CommentOn();
    return flags;
}

void DisasmFlags::ApplyTo(CDisassembler& disassembler) const {
    for (std::size_t i = 0; i < options.size(); ++i)
        disassembler.SetOption(static_cast<DisasmOption>(i), options[i]);
    disassembler.SetComment(comment);
}

DisasmFlags LoadDisasmFlags(const Profile& profile) {
    DisasmFlags flags;
    for (std::size_t i = 0; i < flags.options.size(); ++i)
        flags.options[i] = ReadRangedInt(profile, kDisasmSection, OptionKey(i), kFlagRange, 0) != 0;
    // The comment flag defaults to on, matching the struct's initialiser.
    flags.comment = ReadRangedInt(profile, kDisasmSection, "Comment", kFlagRange, 1) != 0;
    return flags;
}

void SaveDisasmFlags(Profile& profile, const DisasmFlags& flags) {
    for (std::size_t i = 0; i < flags.options.size(); ++i)
        profile.writeInt(kDisasmSection, OptionKey(i), flags.options[i] ? 1 : 0);
    profile.writeInt(kDisasmSection, "Comment", flags.comment ? 1 : 0);
}

}  // namespace tavik
