#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "memsearch/memory_search_scan.h"

namespace tavik {

// The work area of one search: the region's bytes by offset, filled in 1 KB
// blocks as the search reaches them, each block read once.
class SearchBlocks {
  public:
    static constexpr std::uint32_t kBlockSize = 1024;

    explicit SearchBlocks(const ScanRange& range);

    // Reads every block of [first, last] not read yet; false when a read failed.
    bool Cover(std::uint32_t first, std::uint32_t last) {
        for (std::uint32_t block = first / kBlockSize; block <= last / kBlockSize; ++block)
            if (!read_[block] && !ReadBlock(block)) return false;
        return true;
    }
    const std::uint8_t* At(std::uint32_t offset) const { return bytes_.data() + offset; }
    std::uint32_t Word(std::uint32_t offset) const {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = value << 8 | bytes_[offset + static_cast<unsigned>(i)];
        return value;
    }

  private:
    bool ReadBlock(std::uint32_t block);

    const ScanRange& range_;
    std::vector<std::uint8_t> bytes_;
    std::vector<bool> read_;
};

// Asks the cancel callback once every `stride` steps: the Escape key is the
// window system's, and asking it after every byte would cost more than the
// search itself.
class CancelPoll {
  public:
    CancelPoll(const SearchCancel& cancel, std::uint32_t stride)
        : cancel_(cancel), stride_(stride) {}
    bool Stop() {
        if (!cancel_ || ++steps_ < stride_) return false;
        steps_ = 0;
        return cancel_();
    }

  private:
    const SearchCancel& cancel_;
    std::uint32_t stride_;
    std::uint32_t steps_ = 0;
};

}  // namespace tavik
