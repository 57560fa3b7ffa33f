#pragma once

namespace tavik {

class BreakWait;

// How a run waits for its end: the memory editor shows the wait dialog, the
// tool and the tests poll in a loop. The wait has been started.
class BreakWaiter {
  public:
    virtual ~BreakWaiter() = default;
    // Until a hit is accepted (true, taken by the wait's Poll) or the user
    // gives up (false, the wait cancelled).
    virtual bool WaitForHit(BreakWait& wait) = 0;
    // A free run: until the user stops it.
    virtual void WaitFreeRun(BreakWait& wait) = 0;
};

}  // namespace tavik
