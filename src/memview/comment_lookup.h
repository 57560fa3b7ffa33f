#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavik {

// Where the disassembly rows find the user's comment of an address: the first
// used slot of the comment table whose address matches exactly. The view stays
// valid until the table changes.
class CommentLookup {
  public:
    virtual ~CommentLookup() = default;
    virtual std::optional<std::string_view> FindCommentText(std::uint32_t address) const = 0;
};

}  // namespace tavik
