#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik {

class CLink;

inline constexpr const char* kBreakInputError = "入力に誤りがあります";
// The editor's fields hold at most this many characters; longer text is refused.
inline constexpr std::size_t kBreakFieldChars = 31;

// A mask or limit as the Break Point Editor reads it: hex digits only (no
// prefix, sign or blank), at least one; each digit shifts the value left by
// four, so only the last eight count. Text longer than kBreakFieldChars is
// refused rather than cut, so what is read is what was typed.
std::optional<std::uint32_t> ParseBreakHex(std::string_view text);

// What the Break Point Editor shows and edits: the link's eight breakpoint
// settings, the masks and limits as the texts of their fields.
struct BreakEditorValues {
    bool onRead = false;
    bool onWrite = false;
    bool onExecute = false;
    std::string dataMask;  // "%08X"
    std::string execMask;  // "%08X"
    bool conditional = false;
    std::string low;   // "%X"
    std::string high;  // "%X"

    static BreakEditorValues From(const CLink& link);

    // Reads the fields (the limits only when the conditional box is ticked)
    // and, when all of them read, copies the eight settings into the link.
    // False on the first field that does not read; the link is then untouched.
    // Nothing goes to the cartridge: a run arms the breakpoint when it starts.
    bool ApplyTo(CLink& link) const;
};

}  // namespace tavik
