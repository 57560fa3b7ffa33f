#pragma once

#include <string>

#include "platform/profile.h"

namespace tavik {

struct IntRange {
    int min;
    int max;
    bool Contains(int value) const { return value >= min && value <= max; }
};

// A profile number inside its range, else the default: a hand-edited or damaged
// file must never put a zero or absurd size into the window arithmetic.
inline int ReadRangedInt(const Profile& profile, const std::string& section, const std::string& key,
                         IntRange range, int defaultValue) {
    const int value = profile.getInt(section, key, defaultValue);
    return range.Contains(value) ? value : defaultValue;
}

}  // namespace tavik
