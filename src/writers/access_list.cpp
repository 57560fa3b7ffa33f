/*
 * Keeps one line per instruction address; index_ maps each pc to its position in lines_.
 */
#include "writers/access_list.h"

namespace tavik {

void AccessList::Record(PsxAddress pc, std::uint32_t before, std::uint32_t after,
                        std::string_view instruction) {
    // A pc not yet in index_ gets the next position and a new line; later accesses update that
    // line in place.
    const auto [at, added] = index_.try_emplace(pc, lines_.size());
    if (added) lines_.push_back({pc, 0, 0, 0, std::string(instruction)});
    AccessLine& line = lines_[at->second];
    ++line.count;
    line.before = before;
    line.after = after;
    ++hits_;
}

}  // namespace tavik
