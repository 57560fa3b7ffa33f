#include "gdbremote/gdb_target_state.h"

namespace tavik {

namespace {

// A watchpoint's stop comes before its access; any other hit's on its instruction.
TargetState::Phase PendingPhase(const StopReply& stop) {
    return stop.watchHit ? TargetState::Phase::WatchPending : TargetState::Phase::HitPending;
}

}  // namespace

bool TargetState::hitPending() const {
    return phase_ == Phase::HitPending || phase_ == Phase::WatchPending ||
           phase_ == Phase::StorePending;
}

std::optional<std::uint32_t> TargetState::storePc() const {
    if (phase_ != Phase::StorePending) return std::nullopt;
    return storePc_;
}

void TargetState::Found(const StopReply& stop) {
    phase_ = stop.kind == StopReply::Kind::Exited ? Phase::Exited : Phase::Halted;
}

void TargetState::Leaving() {
    if (phase_ == Phase::OnHit) phase_ = Phase::Halted;
}

void TargetState::LetGo() {
    phase_ = Phase::Running;
}

void TargetState::Stopped(const StopReply& stop, Cause cause) {
    if (stop.kind == StopReply::Kind::Exited) {
        phase_ = Phase::Exited;
        return;
    }
    switch (cause) {
        case Cause::Run:
            phase_ = PendingPhase(stop);
            return;
        case Cause::Interrupt: {
            const bool ours = stop.signal == kSignalInterrupt && !stop.breakpointHit;
            phase_ = ours ? Phase::Halted : PendingPhase(stop);
            return;
        }
        case Cause::Step:
            phase_ = stop.signal == kSignalTrap ? Phase::Halted : Phase::HitPending;
            return;
    }
}

void TargetState::StartStepping() {
    if (phase_ == Phase::Halted) phase_ = Phase::Stepping;
    if (phase_ == Phase::OnHit) phase_ = Phase::SteppingOnHit;
}

void TargetState::PauseStepping() {
    if (phase_ == Phase::Stepping) phase_ = Phase::Halted;
    if (phase_ == Phase::SteppingOnHit) phase_ = Phase::OnHit;
}

void TargetState::Hit() {
    phase_ = Phase::HitPending;
}

void TargetState::StoreSeen(std::uint32_t pc) {
    phase_ = Phase::StorePending;
    storePc_ = pc;
}

void TargetState::Acknowledged(Phase hit) {
    if (phase_ == Phase::Exited) return;
    // Only an execute point's stop (or a fault's) leaves the target on the
    // instruction it reports, not yet run; a watch's and a stepped store's
    // leave it after the access.
    phase_ = hit == Phase::HitPending ? Phase::OnHit : Phase::Halted;
}

}  // namespace tavik
