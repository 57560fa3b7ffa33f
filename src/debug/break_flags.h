#pragma once

#include "link/link.h"

namespace tavik {

// The link's three break enables, kept and put back as one: every run that
// changes them for its own ends (execute-only steps, the conditional break's
// phases) gives the user's choice back when it ends.
struct BreakFlags {
    int onRead = 0;
    int onWrite = 0;
    int onExecute = 0;

    static BreakFlags Of(const CLink& link) {
        return {link.breakOnRead, link.breakOnWrite, link.breakOnExecute};
    }
    void ApplyTo(CLink& link) const {
        link.breakOnRead = onRead;
        link.breakOnWrite = onWrite;
        link.breakOnExecute = onExecute;
    }
    bool operator==(const BreakFlags&) const = default;
};

inline constexpr BreakFlags kExecuteOnly{0, 0, 1};
inline constexpr BreakFlags kWriteOnly{0, 1, 0};

}  // namespace tavik
