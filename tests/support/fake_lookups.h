#pragma once

// The label and comment tables as the disassembler, the rows and the exports
// look them up: plain maps a test fills.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "disasm/label_lookup.h"
#include "memview/comment_lookup.h"

namespace tavik::test {

class TextTables final : public LabelLookup, public CommentLookup {
  public:
    std::optional<std::string_view> FindLabelText(std::uint32_t address) const override {
        return Find(labels, address);
    }
    std::optional<std::string_view> FindCommentText(std::uint32_t address) const override {
        return Find(comments, address);
    }
    std::map<std::uint32_t, std::string> labels;
    std::map<std::uint32_t, std::string> comments;

  private:
    static std::optional<std::string_view> Find(const std::map<std::uint32_t, std::string>& table,
                                                std::uint32_t address) {
        const auto it = table.find(address);
        if (it == table.end()) return std::nullopt;
        return it->second;
    }
};

}  // namespace tavik::test
