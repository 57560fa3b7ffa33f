/*
 * Runs the game for the debugger. Each run checks the link is in a game, lets the window flush
 * edits, tells observers it starts, and releases the hold. It then waits through the BreakWaiter,
 * holds again, tells observers it ended, and reloads the view. Running to an address wraps a
 * breakpoint run in execute-only flags and restores the user's flags after. Steps decode the
 * instruction at the last hit to pick their target and keep the return stack for run to return.
 */
#include "debug/run_control.h"

#include "debug/break_flags.h"
#include "debug/break_wait.h"
#include "disasm/disassembler.h"
#include "link/check_in_game.h"
#include "protocol/little_endian.h"

namespace tavik {

PsxAddress RunControl::RunToBreakpoint(PsxAddress address, bool conditionalRequested) {
    if (address == kNoAddress) return kNoAddress;
    if (!CheckInGame(link_, shell_, true, false)) return kNoAddress;
    // Flushed without showing errors here; RunPsx asks for them.
    if (hooks.flushCache) hooks.flushCache(false);
    Notify(RunPhase::Starting);
    // Conditional only when the caller asks for it and the link's setting is on.
    BreakWait wait(link_, address, conditionalRequested && link_.conditional != 0);
    wait.onStopped = [this] { Hold(true); };
    Hold(false);
    // A failed start takes the hold back and tells observers the run ended, so nothing is left
    // waiting on a run that never began.
    if (!wait.Start()) {
        Hold(true);
        Notify(RunPhase::Ended);
        shell_.messageBox(kCommunicationProblems, kMessageTitle);
        return kNoAddress;
    }
    const bool hit = waiter_->WaitForHit(wait);
    // No hit to show, but the game may have moved, so the view still reloads and repaints.
    if (!hit) {
        Notify(RunPhase::Ended);
        Reload();
        if (hooks.repaint) hooks.repaint();
        return kNoAddress;
    }
    if (link_.HasRegisterAccess() && hooks.hitTaken) hooks.hitTaken();
    Notify(RunPhase::Ended);
    const PsxAddress pc = link_.breakPc;
    Reload();
    if (hooks.showHit) hooks.showHit(pc);
    shell_.beep();
    return pc;
}

PsxAddress RunControl::RunToAddress(PsxAddress address) {
    const BreakFlags saved = BreakFlags::Of(link_);
    // The saved flags come back whatever the run returned, kNoAddress included.
    kExecuteOnly.ApplyTo(link_);
    const PsxAddress hit = RunToBreakpoint(address, false);
    saved.ApplyTo(link_);
    return hit;
}

void RunControl::RunPsx() {
    if (!CheckInGame(link_, shell_, true, false)) return;
    if (hooks.flushCache) hooks.flushCache(true);
    Notify(RunPhase::Starting);
    link_.Resume();
    Hold(false);
    BreakWait wait(link_, kNoAddress, false);
    waiter_->WaitFreeRun(wait);
    Hold(true);
    // Halt comes after the hold is taken back, and Reload after Halt, so the view reads the
    // stopped game.
    link_.Halt();
    Notify(RunPhase::Ended);
    Reload();
    if (hooks.repaint) hooks.repaint();
}

PsxAddress RunControl::Step(bool into) {
    if (!CheckInGame(link_, shell_, true, false)) return kNoAddress;
    // Instructions are word aligned: a breakPc of 0x80010006 reads the word at 0x80010004.
    const PsxAddress at = link_.breakPc & ~3u;
    std::uint8_t bytes[4] = {};
    // Stepping from a word that never arrived would run to a made-up address.
    if (!link_.ReadMemory(at, sizeof bytes, bytes)) {
        shell_.messageBox(kCommunicationProblems, kMessageTitle);
        return kNoAddress;
    }
    // The registers of the hit decide where a branch goes, not whatever a
    // view decoded with last.
    CDisassembler disassembler;
    disassembler.LoadRegisters(link_.regs);
    DisasmLine line;
    disassembler.Decode(line, at, LoadLittle32(bytes));
    // Only Step Into pushes a return address, but a return instruction pops on either kind of
    // step.
    if (into) returns_->Push(line.returnAddress);
    if (line.isReturn) returns_->Pop();
    // The target goes through RunToAddress, so every step is an execute-only breakpoint run with
    // its wait.
    return RunToAddress(into ? line.stepInto : line.stepOver);
}

void RunControl::Hold(bool holds) {
    if (hooks.holdPsx) hooks.holdPsx(holds);
}

void RunControl::Notify(RunPhase phase) {
    if (hooks.notifyObserve) hooks.notifyObserve(phase);
}

void RunControl::Reload() {
    if (hooks.reloadCache) hooks.reloadCache();
}

}  // namespace tavik
