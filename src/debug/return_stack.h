#pragma once

#include <array>
#include <cstdint>

#include "protocol/memory_regions.h"

namespace tavik {

// The return addresses Step Into has walked into, for "run to return". A
// call pushes where it comes back to; the stack only ever loses entries to
// pops, to a full stack refusing more, and to Clear.
class ReturnStack {
  public:
    static constexpr int kCapacity = 64;
    static constexpr PsxAddress kNone = 0xFFFFFFFF;

    // kNone (an instruction that calls nothing) and pushes past the capacity are ignored.
    void Push(PsxAddress address);
    // The newest entry, or kNone when the stack is empty.
    PsxAddress Pop();
    void Clear() { depth_ = 0; }
    int Depth() const { return depth_; }
    bool Empty() const { return depth_ == 0; }

  private:
    std::array<PsxAddress, kCapacity> entries_{};
    int depth_ = 0;
};

}  // namespace tavik
