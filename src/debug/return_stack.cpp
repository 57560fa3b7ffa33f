/*
 * Stores the stack in a fixed array of kCapacity addresses; depth_ is both the count and the next
 * free slot.
 */
#include "debug/return_stack.h"

namespace tavik {

void ReturnStack::Push(PsxAddress address) {
    // A full stack drops the new address and keeps the older entries.
    if (address == kNone || depth_ == kCapacity) return;
    entries_[static_cast<std::size_t>(depth_++)] = address;
}

PsxAddress ReturnStack::Pop() {
    if (depth_ == 0) return kNone;
    return entries_[static_cast<std::size_t>(--depth_)];
}

}  // namespace tavik
