#pragma once

#include "memedit/view_mode_code.h"
#include "protocol/memory_regions.h"

namespace tavik {

inline constexpr PsxAddress kInitialHomeAddress = 0x80000B40;

// The place the jump-home command returns to, with the view it was set in.
struct HomePosition {
    PsxAddress address = kInitialHomeAddress;
    int viewMode = ViewModeCode::Byte;
};

}  // namespace tavik
