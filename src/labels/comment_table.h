#pragma once

#include <optional>
#include <string_view>

#include "labels/label_comment_slots.h"
#include "memview/comment_lookup.h"

namespace tavik {

inline constexpr std::size_t kCommentFieldBytes = 32;  // 31 bytes of text and the zero

// The user's notes on addresses, shown in the disassembly's comment column in
// place of the disassembler's own comment.
class CommentTable final : public AddressTextTable, public CommentLookup {
  public:
    CommentTable() : AddressTextTable(kCommentFieldBytes) {}

    bool SetComment(PsxAddress address, std::string_view cp932) { return Set(address, cp932); }
    // CP932 bytes as stored.
    std::optional<std::string_view> FindComment(PsxAddress address) const { return Text(address); }

    // --- CommentLookup (UTF-8) ---
    std::optional<std::string_view> FindCommentText(std::uint32_t address) const override {
        return Utf8(address);
    }
};

}  // namespace tavik
