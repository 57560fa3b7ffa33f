#include "gdbserve/gdb_session.h"

#include "sim/machine.h"
#include "sim/simulated_console.h"

namespace tavik::gdbserve {

GdbSession::GdbSession(sim::SimulatedConsole& console, std::unique_ptr<ByteStream> stream)
    : console_(console), stream_(std::move(stream)), channel_(*stream_), requests_(console) {
    // A debugger that attaches finds the game stopped, as it expects.
    console_.SetDebuggerHold(true);
    console_.TakeDebuggerStop();
}

GdbSession::~GdbSession() {
    if (end_ == End::None) Finish(End::Dropped);
}

void GdbSession::Poll(int waitMs) {
    if (end_ != End::None) return;
    channel_.Receive(waitMs);
    for (int answered = 0; answered < kRequestsPerPoll && end_ == End::None; ++answered) {
        const auto incoming = channel_.Next();
        if (!incoming) break;
        Handle(*incoming);
    }
    if (end_ == End::None && !channel_.closed()) {
        if (mode_ == Mode::Running) {
            console_.Advance();
            if (auto hit = console_.TakeDebuggerStop()) ReportStop(GdbRequests::kSignalTrap, hit);
        } else if (mode_ == Mode::Stepping) {
            TryStep();
        }
    }
    // What an earlier poll could not send yet.
    channel_.Flush();
    if (end_ == End::None && channel_.closed()) Finish(End::Dropped);
}

void GdbSession::Handle(const ServerChannel::Incoming& incoming) {
    if (incoming.interrupt) {
        Interrupt();
        return;
    }
    Reply reply = requests_.Answer(incoming.payload);
    switch (reply.then) {
        case Reply::Then::Nothing:
            break;
        case Reply::Then::Halt:
            console_.SetDebuggerHold(true);
            mode_ = Mode::Halted;
            break;
        case Reply::Then::Resume:
            console_.TakeDebuggerStop();  // a hit reported already, or Ctrl-C'd over
            console_.SetDebuggerHold(false);
            mode_ = Mode::Running;
            break;
        case Reply::Then::Step:
            console_.SetDebuggerHold(true);
            console_.TakeDebuggerStop();
            mode_ = Mode::Stepping;
            TryStep();
            break;
        case Reply::Then::NoAck:
            // The "OK" itself is still acknowledged; the mode starts after it.
            channel_.Send(*reply.answer);
            channel_.SetNoAck(true);
            return;
        case Reply::Then::Detach:
        case Reply::Then::Kill:
            if (reply.answer) channel_.Send(*reply.answer);
            Finish(reply.then == Reply::Then::Detach ? End::Detached : End::Killed);
            return;
    }
    if (reply.answer) channel_.Send(*reply.answer);
}

void GdbSession::Interrupt() {
    if (mode_ == Mode::Halted) return;  // stopped already; the stop reply went out
    console_.SetDebuggerHold(true);
    // A point hit just before Ctrl-C came is the better answer.
    const auto hit = console_.TakeDebuggerStop();
    ReportStop(hit ? GdbRequests::kSignalTrap : GdbRequests::kSignalInterrupt, hit);
}

void GdbSession::TryStep() {
    // While the cartridge holds the game the step waits, as a run would.
    if (!console_.StepForDebugger()) return;
    auto hit = console_.TakeDebuggerStop();
    // A stepped branch takes its delay slot along: the debugger's MIPS
    // support never expects to stand inside one.
    if (!hit && console_.GetMachine().InDelaySlot() && console_.StepForDebugger())
        hit = console_.TakeDebuggerStop();
    ReportStop(GdbRequests::kSignalTrap, hit);
}

void GdbSession::ReportStop(int signal, const std::optional<sim::BreakHit>& hit) {
    mode_ = Mode::Halted;
    channel_.Send(requests_.Stopped(signal, hit));
}

void GdbSession::Finish(End end) {
    end_ = end;
    mode_ = Mode::Halted;
    requests_.RemoveAllPoints();
    console_.TakeDebuggerStop();
    console_.SetDebuggerHold(false);
}

}  // namespace tavik::gdbserve
