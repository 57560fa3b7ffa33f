#include "sim/simulated_console.h"

#include <algorithm>
#include <array>

#include "sim/cartridge_firmware.h"
#include "sim/cartridge_firmware_codes.h"

namespace tavik::sim {

namespace {
constexpr std::uint64_t kCyclesPerSecond = 33'868'800;
constexpr std::uint64_t kCyclesPerFrame = kCyclesPerSecond / 60;
// Most console time one port access may run, so a long pause never stalls the GUI.
constexpr std::uint32_t kMaxStepMs = 100;
constexpr std::uint8_t kFloating = 0xFF;  // an empty port reads all ones (busy)
constexpr std::uint32_t kPatternBase = 0x10000;
constexpr std::uint32_t kPatternSize = 0x100;
}  // namespace

struct SimulatedConsole::Impl final : CartridgeHost {
    Impl(Clock& c, const ConsoleOptions& o) : clock(c), options(o), firmware(*this) { PowerOn(); }

    // --- CartridgeHost ---
    MemoryMap& Memory() override { return memory; }
    bool GameLoaded() const override { return options.gamePresent; }
    std::uint32_t Register(int mipsNumber) const override {
        return mipsNumber <= 0 || mipsNumber > 31 ? 0 : registers[mipsNumber];
    }
    void SetRegister(int mipsNumber, std::uint32_t value) override {
        if (mipsNumber > 0 && mipsNumber < 32) registers[mipsNumber] = value;
    }
    void SetBreakpoint(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) override {}

    void PowerOn() {
        std::fill(memory.Ram(), memory.Ram() + MemoryMap::kRamSize, 0);
        for (std::uint32_t i = 0; i < kPatternSize; ++i)
            memory.Ram()[kPatternBase + i] = static_cast<std::uint8_t>(i);
        memory.SetCaetlaSignature(options.caetla);
        registers = {};
        frames = 0;
        cycles = 0;
        nextFrameAt = kCyclesPerFrame;
        firmware.Reset();
        syncMs = clock.nowMs();
    }

    // Catches up with the clock while the game runs, at most kMaxStepMs at a time.
    void Advance() {
        const std::uint32_t now = clock.nowMs();
        const std::uint32_t elapsed = std::min(elapsedMs(syncMs, now), kMaxStepMs);
        syncMs = now;
        if (elapsed != 0) RunMs(elapsed);
    }

    void RunMs(std::uint64_t ms) {
        const std::uint64_t scaled = ms * kCyclesPerSecond + cycleRemainder;
        cycleRemainder = scaled % 1000;
        RunCycles(scaled / 1000);
    }

    // Runs frame by frame: the cartridge applies its codes at every video frame.
    void RunCycles(std::uint64_t owed) {
        while (owed > 0 && firmware.GameRunning()) {
            const std::uint64_t step = std::min(owed, nextFrameAt - cycles);
            cycles += step;
            owed -= step;
            if (cycles >= nextFrameAt) {
                nextFrameAt += kCyclesPerFrame;
                ++frames;
                TickPattern();
                ApplyCodeTable(memory);
            }
        }
    }

    // Until the CPU runs a game, a small block of RAM changes every frame so
    // reads show life.
    void TickPattern() {
        if (!options.gamePresent) return;
        std::uint8_t* block = memory.Ram() + kPatternBase;
        for (std::uint32_t i = 0; i < kPatternSize; ++i) ++block[i];
    }

    Clock& clock;
    ConsoleOptions options;
    MemoryMap memory;
    CartridgeFirmware firmware;
    std::array<std::uint32_t, 32> registers{};
    std::uint64_t cycles = 0;
    std::uint64_t nextFrameAt = kCyclesPerFrame;
    std::uint64_t frames = 0;
    std::uint64_t cycleRemainder = 0;
    std::uint32_t syncMs = 0;
};

SimulatedConsole::SimulatedConsole(Clock& clock, ConsoleOptions options)
    : impl_(std::make_unique<Impl>(clock, options)) {}

SimulatedConsole::~SimulatedConsole() = default;

std::uint8_t SimulatedConsole::in(std::uint16_t port) {
    Impl& s = *impl_;
    if (port == s.options.portBase) {
        if (s.firmware.GameRunning()) s.Advance();
        return s.firmware.DataPort();
    }
    if (port == s.options.portBase + 2) {
        if (s.firmware.GameRunning()) s.Advance();
        return 0x00;  // never busy: the cartridge answers at once
    }
    return kFloating;
}

void SimulatedConsole::out(std::uint16_t port, std::uint8_t value) {
    Impl& s = *impl_;
    if (port != s.options.portBase) return;
    const bool wasRunning = s.firmware.GameRunning();
    if (wasRunning) s.Advance();
    s.firmware.Receive(value);
    // Frozen time does not count: the game goes on from the moment of Resume.
    if (!wasRunning && s.firmware.GameRunning()) s.syncMs = s.clock.nowMs();
}

void SimulatedConsole::SetPortBase(std::uint16_t base) {
    impl_->options.portBase = base;
}
std::uint16_t SimulatedConsole::PortBase() const {
    return impl_->options.portBase;
}

void SimulatedConsole::SetCaetla(bool caetla) {
    impl_->options.caetla = caetla;
    impl_->memory.SetCaetlaSignature(caetla);
}

void SimulatedConsole::SetGamePresent(bool present) {
    impl_->options.gamePresent = present;
    impl_->PowerOn();
}

bool SimulatedConsole::GamePresent() const {
    return impl_->options.gamePresent;
}

void SimulatedConsole::Reset() {
    impl_->PowerOn();
}

void SimulatedConsole::RunFor(std::uint32_t ms) {
    impl_->RunMs(ms);
}

bool SimulatedConsole::GameRunning() const {
    return impl_->firmware.GameRunning();
}

MemoryMap& SimulatedConsole::Memory() {
    return impl_->memory;
}

}  // namespace tavik::sim
