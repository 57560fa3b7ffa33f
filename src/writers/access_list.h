#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "protocol/memory_regions.h"

namespace tavik {

// One instruction that touched the watched cell.
struct AccessLine {
    PsxAddress pc = 0;
    std::uint32_t count = 0;
    // The cell around the last access: before it and after it (the same for a read).
    std::uint32_t before = 0;
    std::uint32_t after = 0;
    std::string instruction;  // "sb v0,$0000(v1)"
};

// The instructions seen accessing a cell, one line each, in the order first
// seen: a line counts its instruction's accesses and keeps the last one's values.
class AccessList {
  public:
    // One more access by `pc`; `instruction` names it when it is new.
    void Record(PsxAddress pc, std::uint32_t before, std::uint32_t after,
                std::string_view instruction);
    const std::vector<AccessLine>& lines() const { return lines_; }
    // Every access recorded, over all lines.
    std::uint64_t hits() const { return hits_; }

  private:
    std::vector<AccessLine> lines_;
    std::unordered_map<PsxAddress, std::size_t> index_;
    std::uint64_t hits_ = 0;
};

}  // namespace tavik
