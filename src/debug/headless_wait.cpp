/*
 * Runs a breakpoint wait with no window. Each turn lets kBreakPollMs pass through the policy, then
 * polls the BreakWait. The wait ends by accepting a hit, or by cancelling after a cancel request
 * or the timeout. GiveUp decides the non-hit ends and records which one it was in the caller's
 * WaitEnd.
 */
#include "debug/headless_wait.h"

namespace tavik {

namespace {

// True when the wait must end without a hit.
bool GiveUp(const WaitPolicy& policy, std::uint32_t start, WaitEnd& end) {
    // Cancellation is checked before the timeout, so it wins when both hold; an empty cancelled
    // function never cancels.
    if (policy.cancelled && policy.cancelled()) {
        end = WaitEnd::Cancelled;
        return true;
    }
    if (elapsedMs(start, policy.clock.nowMs()) >= policy.timeoutMs) {
        end = WaitEnd::TimedOut;
        return true;
    }
    return false;
}

}  // namespace

WaitEnd WaitHeadless(BreakWait& wait, const WaitPolicy& policy) {
    const std::uint32_t start = policy.clock.nowMs();
    WaitEnd end = WaitEnd::Hit;
    for (;;) {
        // Time passes before the first poll, so even a zero timeout gives exactly one poll before
        // TimedOut.
        policy.pass(kBreakPollMs);
        if (wait.Poll() == PollResult::Hit) {
            wait.Accept();
            return WaitEnd::Hit;
        }
        if (GiveUp(policy, start, end)) {
            wait.Cancel();
            return end;
        }
    }
}

bool HeadlessWaiter::WaitForHit(BreakWait& wait) {
    lastEnd_ = WaitHeadless(wait, policy_);
    return lastEnd_ == WaitEnd::Hit;
}

void HeadlessWaiter::WaitFreeRun(BreakWait& wait) {
    const std::uint32_t start = policy_.clock.nowMs();
    // The poll result is ignored: a free run ends only through GiveUp, which records the reason in
    // lastEnd_.
    do {
        policy_.pass(kBreakPollMs);
        wait.Poll();
    } while (!GiveUp(policy_, start, lastEnd_));
}

}  // namespace tavik
