#pragma once

#include <cstdint>
#include <optional>

#include "gdbremote/stop_reply.h"

namespace tavik {

// What the target behind a debugger stub is doing, as far as GdbBackend
// knows. Every change comes through one of the events below, so the rules
// for it are all in one place.
class TargetState {
  public:
    enum class Phase {
        // Stands still (stopped by our Ctrl-C, or so when we came); nothing pending.
        Halted,
        // Stands still on the instruction an acknowledged execute hit (or a
        // fault) reported, not yet run: letting it go steps off it first.
        OnHit,
        // Let go with "c", or with one "s": a stop reply is due.
        Running,
        // Let go for the stepped watch: it stands still between our single steps.
        Stepping,
        // Stepping, and not yet moved off an acknowledged hit.
        SteppingOnHit,
        // Held on a hit not yet acknowledged (an execute point's or a fault's),
        // on the instruction it reports, as the cartridge holds the game.
        HitPending,
        // Held on a watchpoint's hit not yet acknowledged, before its access.
        WatchPending,
        // Held just past the store the stepped watch caught (storePc()).
        StorePending,
        // The program ended: nothing runs any more.
        Exited,
    };

    // What stopped a target that was let go.
    enum class Cause {
        Run,        // it ran ("c"): any stop is a hit
        Interrupt,  // our Ctrl-C: its own SIGINT stop is none
        Step,       // one "s": its SIGTRAP is the step done, any other signal a fault
    };

    Phase phase() const { return phase_; }
    bool running() const { return phase_ == Phase::Running; }
    bool stepping() const { return phase_ == Phase::Stepping || phase_ == Phase::SteppingOnHit; }
    bool standsOnHit() const { return phase_ == Phase::OnHit || phase_ == Phase::SteppingOnHit; }
    bool hitPending() const;
    bool exited() const { return phase_ == Phase::Exited; }
    // The store the stepped watch caught, while that hit is pending.
    std::optional<std::uint32_t> storePc() const;

    // --- the events ---
    // "?" answered as the connection opened.
    void Found(const StopReply& stop);
    // A single step is about to go: off the hit it stood on, whether or not it goes.
    void Leaving();
    // "c" or "s" went out.
    void LetGo();
    // The stop reply of a target let go.
    void Stopped(const StopReply& stop, Cause cause);
    // Resume with the stepped watch; paused again by any command and between steps.
    void StartStepping();
    void PauseStepping();
    // Stepping (or letting go) found an execute point where the target stands.
    void Hit();
    // The stepped watch saw the watched bytes change, stored by `pc`.
    void StoreSeen(std::uint32_t pc);
    // The pending hit (its phase `hit`, as it was before the backend stepped
    // past a watch's access) is taken: on its instruction or past it.
    void Acknowledged(Phase hit);

  private:
    Phase phase_ = Phase::Halted;
    std::uint32_t storePc_ = 0;
};

}  // namespace tavik
