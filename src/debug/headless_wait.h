#pragma once

#include <cstdint>
#include <functional>

#include "debug/break_wait.h"
#include "debug/break_waiter.h"
#include "platform/clock.h"

namespace tavik {

enum class WaitEnd { Hit, Cancelled, TimedOut };

// The wait dialog's loop without a dialog. Every kBreakPollMs it lets time
// pass (`pass`: a sleep on real hardware, a step of the simulated console's
// own clock), then polls. It ends with the hit accepted, or cancelled when
// `cancelled` says so or `timeoutMs` have gone by on `clock`; both leave no
// breakpoint armed.
struct WaitPolicy {
    Clock& clock;
    std::uint32_t timeoutMs;
    std::function<void(std::uint32_t ms)> pass;
    std::function<bool()> cancelled;  // may be empty
};

WaitEnd WaitHeadless(BreakWait& wait, const WaitPolicy& policy);

// A BreakWaiter over WaitHeadless; a free run lasts until cancelled or timed out.
class HeadlessWaiter final : public BreakWaiter {
  public:
    explicit HeadlessWaiter(WaitPolicy policy) : policy_(std::move(policy)) {}

    bool WaitForHit(BreakWait& wait) override;
    void WaitFreeRun(BreakWait& wait) override;
    // How the last wait ended.
    WaitEnd lastEnd() const { return lastEnd_; }

  private:
    WaitPolicy policy_;
    WaitEnd lastEnd_ = WaitEnd::Cancelled;
};

}  // namespace tavik
