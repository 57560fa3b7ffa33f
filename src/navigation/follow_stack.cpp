/*
 * A LIFO of addresses held in a vector. Push refuses past 64 entries, and Pop returns none when
 * the stack is empty.
 */
#include "navigation/follow_stack.h"

namespace tavik {

bool FollowStack::Push(PsxAddress address) {
    if (Full()) return false;
    entries_.push_back(address);
    return true;
}

std::optional<PsxAddress> FollowStack::Pop() {
    if (entries_.empty()) return std::nullopt;
    const PsxAddress top = entries_.back();
    entries_.pop_back();
    return top;
}

}  // namespace tavik
