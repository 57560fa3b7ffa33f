#include "sim/machine.h"

#include <array>

namespace tavik::sim {

// First form: memory and registers only; the interpreter lands next.
struct Machine::Impl {
    MemoryMap memory;
    std::array<std::uint32_t, 32> gpr{};
    std::uint32_t hi = 0, lo = 0, pc = 0xBFC00000;
    std::uint16_t buttons = 0;
    std::uint64_t cycles = 0;
    bool hasGame = true;
};

Machine::Machine() : impl_(std::make_unique<Impl>()) {}
Machine::~Machine() = default;

MemoryMap& Machine::Memory() { return impl_->memory; }
const MemoryMap& Machine::Memory() const { return impl_->memory; }

bool Machine::LoadExe(std::span<const std::uint8_t>, std::string& error) {
    error = "loading programs is not available yet";
    return false;
}
void Machine::LoadDemoGame() { Reset(); }
void Machine::Reset() { impl_->pc = 0xBFC00000; }
void Machine::RemoveGame() { impl_->hasGame = false; Reset(); }
void Machine::InsertGame() { impl_->hasGame = true; Reset(); }
bool Machine::HasGame() const { return impl_->hasGame; }

RunResult Machine::Run(std::uint64_t cycles) {
    impl_->cycles += cycles;
    return RunResult{cycles};
}

std::uint32_t Machine::Register(int n) const { return n > 0 && n < 32 ? impl_->gpr[n] : 0; }
void Machine::SetRegister(int n, std::uint32_t v) { if (n > 0 && n < 32) impl_->gpr[n] = v; }
std::uint32_t Machine::Hi() const { return impl_->hi; }
std::uint32_t Machine::Lo() const { return impl_->lo; }
void Machine::SetHi(std::uint32_t v) { impl_->hi = v; }
void Machine::SetLo(std::uint32_t v) { impl_->lo = v; }
std::uint32_t Machine::Pc() const { return impl_->pc; }
void Machine::SetBreakpoint(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                            std::uint32_t) {}
void Machine::SetButtons(std::uint16_t pressed) { impl_->buttons = pressed; }
std::uint16_t Machine::Buttons() const { return impl_->buttons; }
std::string Machine::ScreenText() const {
    std::string text;
    for (int row = 0; row < 12; ++row) text += std::string(40, ' ') + (row < 11 ? "\n" : "");
    return text;
}
std::uint32_t Machine::Frames() const {
    return static_cast<std::uint32_t>(impl_->cycles / kCyclesPerFrame);
}
std::uint64_t Machine::Cycles() const { return impl_->cycles; }

}  // namespace tavik::sim
