#include "debug/break_wait.h"

#include "disasm/disassembler.h"
#include "numbers/hex_digits.h"

namespace tavik {

namespace {

std::uint32_t StoredValue(std::uint32_t word, int storeWidth) {
    switch (storeWidth) {
        case 0:
            return word & 0xFF;
        case 1:
            return word & 0xFFFF;
        default:
            return word;
    }
}

}  // namespace

BreakWait::BreakWait(CLink& link, PsxAddress breakAddress, bool conditionalRun)
    : link_(link),
      breakAddress_(breakAddress),
      conditional_(conditionalRun),
      saved_(BreakFlags::Of(link)) {
    ComposeText();
}

bool BreakWait::Start() {
    if (freeRun()) return true;
    phase_ = 1;
    saved_ = BreakFlags::Of(link_);
    if (conditional_) kWriteOnly.ApplyTo(link_);
    if (!link_.SetBreakpoint(breakAddress_)) {
        saved_.ApplyTo(link_);
        return false;
    }
    waiting_ = true;
    link_.Resume();
    ComposeText();
    return true;
}

PollResult BreakWait::Poll() {
    if (hit_) return PollResult::Hit;
    if (freeRun()) {
        link_.PeekByte();  // a look at the port is all a free run does; the console catches up
        return PollResult::Waiting;
    }
    if (!waiting_) return PollResult::Waiting;
    if (link_.PeekByte() != kBreakSignal) return PollResult::Waiting;
    // A hit whose PC or registers do not come through is not shown. A stub
    // keeps it pending and the cartridge keeps its signal up when the reply to
    // it was lost, so the next tick takes it again; a cartridge that lost the
    // hit after taking its reply leaves the wait to its Cancel or time limit.
    if (!link_.AcknowledgeBreak()) return PollResult::Waiting;
    link_.GetRegisters();
    if (conditional_ && !CheckCondition()) return PollResult::Waiting;
    waiting_ = false;
    hit_ = true;
    if (onStopped) onStopped();
    return PollResult::Hit;
}

bool BreakWait::Accept() {
    if (freeRun()) return true;
    if (waiting_) return false;
    saved_.ApplyTo(link_);
    link_.ClearBreakpoint();
    return true;
}

void BreakWait::Cancel() {
    if (freeRun()) return;
    saved_.ApplyTo(link_);
    if (link_.QueryStatus(false) != -1) link_.ClearBreakpoint();
    waiting_ = false;
    if (onStopped) onStopped();
}

bool BreakWait::CheckCondition() {
    if (phase_ == 0) {
        Rearm(kWriteOnly, breakAddress_, 1);
        return false;
    }
    // Decoded with the registers of this very hit, so a branch in front of
    // the store goes where the game goes.
    CDisassembler disassembler;
    disassembler.LoadRegisters(link_.regs);
    DisasmLine line;
    const PsxAddress pc = link_.breakPc;
    disassembler.Decode(line, pc, link_.ReadWord(pc));
    const PsxAddress next = line.stepInto;
    // A data break in a delay slot reports the branch: the store is the slot.
    if (HasDelaySlot(line.category)) disassembler.Decode(line, pc + 4, link_.ReadWord(pc + 4));
    if (line.storeWidth >= 0 && line.storeWidth <= 2) {
        const std::uint32_t value = StoredValue(link_.ReadWord(breakAddress_), line.storeWidth);
        if (link_.condLow <= value && value <= link_.condHigh) return true;
    }
    Rearm(kExecuteOnly, next, 0);
    return false;
}

void BreakWait::Rearm(const BreakFlags& flags, PsxAddress address, int nextPhase) {
    flags.ApplyTo(link_);
    link_.SetBreakpoint(address);
    link_.Resume();
    phase_ = nextPhase;
}

void BreakWait::ComposeText() {
    if (freeRun()) {
        text_ = kFreeRunText;
        return;
    }
    text_ = "Mem.  = " + Hex8Digits(breakAddress_) + "\n";
    const bool onRead = link_.breakOnRead != 0;
    const bool onWrite = link_.breakOnWrite != 0;
    if (onRead && onWrite)
        text_ += "Break on READ/WRITE\n";
    else if (onWrite)
        text_ += "Break on WRITE\n";
    else if (onRead)
        text_ += "Break on READ\n";
    if (link_.breakOnExecute) text_ += "Break on EXECUTE";
}

}  // namespace tavik
