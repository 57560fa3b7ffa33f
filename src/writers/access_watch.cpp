#include "writers/access_watch.h"

#include "debug/break_flags.h"
#include "disasm/disassembler.h"
#include "protocol/little_endian.h"
#include "protocol/mips_instruction.h"

namespace tavik {

namespace {

std::string InstructionText(const DisasmLine& line) {
    if (line.operands.empty()) return line.mnemonic;
    return line.mnemonic + " " + line.operands;
}

}  // namespace

AccessWatch::AccessWatch(CLink& link, PsxAddress address, int size, AccessKind kind)
    : link_(link), cell_(address & ~static_cast<PsxAddress>(size - 1)), size_(size), kind_(kind) {}

bool AccessWatch::Start() {
    const auto value = ReadCell();
    if (!value || !Arm()) return false;
    value_ = *value;
    watching_ = true;
    link_.Resume();
    return true;
}

int AccessWatch::Poll() {
    if (!watching_) return 0;
    int recorded = 0;
    // A hit that did not come through is let go as well: the game plays on.
    for (int hit = 0; hit < kMaxHitsPerPoll && link_.PeekByte() == kBreakSignal; ++hit) {
        if (TakeHit()) ++recorded;
        // The cartridge's hit spends its breakpoint; a stub's watchpoint stays.
        if (link_.remote() == nullptr) Arm();
        link_.Resume();
    }
    return recorded;
}

void AccessWatch::Stop() {
    if (!watching_) return;
    watching_ = false;
    if (link_.PeekByte() == kBreakSignal) TakeHit();
    link_.ClearBreakpoint();
    link_.Resume();
}

bool AccessWatch::Arm() {
    // The hit disarms the cartridge's breakpoint; the user's settings for
    // their own breakpoints stay as they were.
    const BreakFlags userFlags = BreakFlags::Of(link_);
    const std::uint32_t userMask = link_.dataMask;
    const BreakFlags ours = kind_ == AccessKind::Writes ? kWriteOnly : BreakFlags{1, 0, 0};
    ours.ApplyTo(link_);
    link_.dataMask = ~static_cast<std::uint32_t>(size_ - 1);
    const bool armed = link_.SetBreakpoint(cell_);
    userFlags.ApplyTo(link_);
    link_.dataMask = userMask;
    return armed;
}

bool AccessWatch::TakeHit() {
    if (!link_.AcknowledgeBreak()) return false;
    const auto now = ReadCell();
    if (!now) return false;
    const std::uint32_t before = kind_ == AccessKind::Writes ? value_ : *now;
    value_ = *now;
    std::string text;
    const PsxAddress pc = AccessAt(link_.breakPc, text);
    if (pc == kNoAddress) return false;
    list_.Record(pc, before, *now, text);
    return true;
}

std::optional<std::uint32_t> AccessWatch::ReadCell() {
    return ReadLittle(cell_, static_cast<std::uint32_t>(size_));
}

PsxAddress AccessWatch::AccessAt(PsxAddress reported, std::string& text) {
    if (const auto known = accessAt_.find(reported); known != accessAt_.end()) return known->second;
    CDisassembler disassembler;
    DisasmLine line;
    PsxAddress pc = reported;
    auto word = ReadLittle(pc, 4);
    if (!word) return kNoAddress;  // not kept: the next hit there reads it again
    disassembler.Decode(line, pc, *word);
    if (HasDelaySlot(line.category)) {
        pc += 4;
        word = ReadLittle(pc, 4);
        if (!word) return kNoAddress;
        disassembler.PrimeWithPrevious(0);
        disassembler.Decode(line, pc, *word);
    }
    // A stub may report an address past the access now and then (qemu-system
    // the return address of the function that made it): no line of its own.
    const MipsInstruction access{*word};
    if (!(kind_ == AccessKind::Writes ? access.IsStore() : access.IsLoad())) pc = kNoAddress;
    text = InstructionText(line);
    accessAt_.emplace(reported, pc);
    return pc;
}

std::optional<std::uint32_t> AccessWatch::ReadLittle(PsxAddress address, std::uint32_t count) {
    std::uint8_t bytes[4] = {};
    if (!link_.ReadMemory(address, count, bytes)) return std::nullopt;
    return LoadLittle32(bytes);
}

}  // namespace tavik
