#include "sim/simulated_console.h"

#include <algorithm>
#include <utility>

#include "sim/cartridge_firmware.h"
#include "sim/cartridge_firmware_codes.h"
#include "sim/machine.h"

namespace tavik::sim {

namespace {
constexpr std::uint64_t kCyclesPerFrame = Machine::kCyclesPerFrame;
// Most console time one port access may run, so a long pause never stalls the GUI.
constexpr std::uint32_t kMaxStepMs = 100;
constexpr std::uint8_t kFloating = 0xFF;  // an empty port reads all ones (busy)
// A PC whose handshake went unanswered knocks again after its one-second wait.
// An attention byte that follows another after this much silence, with no
// byte between them, means the PC gave up the command the cartridge still
// takes bytes for (a write announcing more bytes than ever came, say).
constexpr std::uint32_t kKnockSilenceMs = 500;
}  // namespace

struct SimulatedConsole::Impl final : CartridgeHost {
    Impl(Clock& c, const ConsoleOptions& o) : clock(c), options(o), firmware(*this) {
        if (!options.gamePresent) machine.RemoveGame();
        PowerOn();
    }

    // --- CartridgeHost ---
    MemoryMap& Memory() override { return machine.Memory(); }
    bool GameLoaded() const override { return machine.HasGame(); }
    std::uint32_t Register(int mipsNumber) const override { return machine.Register(mipsNumber); }
    void SetRegister(int mipsNumber, std::uint32_t value) override {
        machine.SetRegister(mipsNumber, value);
    }
    void SetBreakpoint(std::uint32_t address, std::uint32_t control, std::uint32_t dataMask,
                       std::uint32_t execMask) override {
        // The link gives one address for both comparators; the masks pick the bits.
        machine.SetBreakpoint(address, address, execMask, dataMask, control);
    }

    // The cartridge boots with the console: after any reset the game runs
    // and nothing is armed.
    void PowerOn() {
        machine.Memory().SetCaetlaSignature(options.caetla);
        firmware.Reset();
        NextFrameFromNow();
        codesFrame = machine.Frames();
        syncMs = clock.nowMs();
        cyclesAfterHit = 0;
    }

    // Only attention bytes inside a command read the clock, so bulk transfers stay cheap.
    void NoteKnock(std::uint8_t value) {
        if (value != kAttention || !firmware.InCommand()) {
            knockWaiting = false;
            return;
        }
        const std::uint32_t now = clock.nowMs();
        if (knockWaiting && elapsedMs(knockMs, now) > kKnockSilenceMs) {
            firmware.AbandonCommand();
            knockWaiting = false;
            return;
        }
        knockWaiting = true;
        knockMs = now;
    }

    void NextFrameFromNow() {
        nextFrameAt = (machine.Cycles() / kCyclesPerFrame + 1) * kCyclesPerFrame;
    }

    // Catches up with the clock while the game runs, at most kMaxStepMs at a time.
    void Advance() {
        const std::uint32_t now = clock.nowMs();
        const std::uint32_t elapsed = std::min(elapsedMs(syncMs, now), kMaxStepMs);
        syncMs = now;
        if (elapsed != 0 || cyclesAfterHit != 0) RunMs(elapsed);
    }

    void RunMs(std::uint64_t ms) {
        const std::uint64_t scaled = ms * Machine::kCyclesPerSecond + cycleRemainder;
        cycleRemainder = scaled % 1000;
        const std::uint64_t owed = scaled / 1000 + cyclesAfterHit;
        cyclesAfterHit = 0;
        RunCycles(owed);
    }

    // The cycles the cartridge's hit cut short stay owed for the next run (at
    // most one step's worth), so a game that breaks many times a millisecond,
    // as the watch of who writes a cell makes it, still runs at its frame
    // rate. A debugger's hold owes the game nothing, as its release does not.
    void KeepOwed(std::uint64_t owed) {
        cyclesAfterHit = std::min(owed, kMaxStepMs * Machine::kCyclesPerSecond / 1000);
    }

    // Runs frame by frame: the cartridge applies its codes at every video
    // frame, and a breakpoint hit stops the game at once.
    void RunCycles(std::uint64_t owed) {
        while (owed > 0 && firmware.GameRunning() && !debuggerHold) {
            const RunResult result = machine.Run(std::min(owed, nextFrameAt - machine.Cycles()));
            owed -= std::min(owed, result.cycles);
            if (machine.Cycles() >= nextFrameAt) NextFrameFromNow();
            if (machine.Frames() != codesFrame) {
                codesFrame = machine.Frames();
                ApplyCodeTable(machine.Memory());
            }
            if (result.breakHit && result.debugger) {
                debuggerHold = true;
                debuggerStop =
                    BreakHit{result.reason, result.breakAddress, result.dataAddress, true};
                return;
            }
            if (result.breakHit) {
                KeepOwed(owed);
                firmware.OnBreak(result.breakAddress);
                return;
            }
            if (result.cycles == 0) return;  // nothing ran: do not spin
        }
    }

    Clock& clock;
    ConsoleOptions options;
    Machine machine;
    CartridgeFirmware firmware;
    std::uint64_t nextFrameAt = kCyclesPerFrame;  // runs end here, so no frame is skipped
    std::uint32_t codesFrame = 0;                 // the video frame the codes were applied in
    std::uint64_t cycleRemainder = 0;
    std::uint64_t cyclesAfterHit = 0;
    std::uint32_t syncMs = 0;
    bool knockWaiting = false;  // the last byte was an attention byte taken as command data
    std::uint32_t knockMs = 0;
    bool debuggerHold = false;
    std::optional<BreakHit> debuggerStop;  // a debugger point's hit not taken yet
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
    s.NoteKnock(value);
    s.firmware.Receive(value);
    // Frozen time does not count: the game goes on from the moment of Resume.
    if (!wasRunning && s.firmware.GameRunning()) s.syncMs = s.clock.nowMs();
}

void SimulatedConsole::SetPortBase(std::uint16_t base) {
    impl_->options.portBase = base;
}

void SimulatedConsole::SetCaetla(bool caetla) {
    impl_->options.caetla = caetla;
    impl_->machine.Memory().SetCaetlaSignature(caetla);
}

void SimulatedConsole::SetGamePresent(bool present) {
    impl_->options.gamePresent = present;
    if (present)
        impl_->machine.InsertGame();
    else
        impl_->machine.RemoveGame();
    impl_->PowerOn();
}

bool SimulatedConsole::GamePresent() const {
    return impl_->machine.HasGame();
}

void SimulatedConsole::Reset() {
    impl_->machine.Reset();
    impl_->PowerOn();
}

void SimulatedConsole::RunFor(std::uint32_t ms) {
    impl_->RunMs(ms);
    // The time this took on the host is not owed to the console as well.
    impl_->syncMs = impl_->clock.nowMs();
}

void SimulatedConsole::Advance() {
    if (impl_->firmware.GameRunning()) impl_->Advance();
}

bool SimulatedConsole::GameRunning() const {
    return impl_->firmware.GameRunning() && !impl_->debuggerHold;
}

void SimulatedConsole::SetDebuggerHold(bool hold) {
    Impl& s = *impl_;
    if (s.debuggerHold && !hold) s.syncMs = s.clock.nowMs();
    s.debuggerHold = hold;
}

bool SimulatedConsole::DebuggerHold() const {
    return impl_->debuggerHold;
}

std::optional<BreakHit> SimulatedConsole::TakeDebuggerStop() {
    return std::exchange(impl_->debuggerStop, std::nullopt);
}

bool SimulatedConsole::StepForDebugger() {
    Impl& s = *impl_;
    if (!s.firmware.GameRunning()) return false;
    const bool held = s.debuggerHold;
    s.debuggerHold = false;
    s.RunCycles(1);
    s.debuggerHold = s.debuggerHold || held;
    return true;
}

bool SimulatedConsole::LoadExe(std::span<const std::uint8_t> file, std::string& error) {
    if (!impl_->machine.LoadExe(file, error)) return false;
    impl_->options.gamePresent = true;
    impl_->PowerOn();
    return true;
}

void SimulatedConsole::LoadDemoGame() {
    impl_->machine.LoadDemoGame();
    impl_->PowerOn();
}

std::string SimulatedConsole::ScreenText() const {
    return impl_->machine.ScreenText();
}
void SimulatedConsole::SetButtons(std::uint16_t pressed) {
    impl_->machine.SetButtons(pressed);
}
std::uint16_t SimulatedConsole::Buttons() const {
    return impl_->machine.Buttons();
}

MemoryMap& SimulatedConsole::Memory() {
    return impl_->machine.Memory();
}
Machine& SimulatedConsole::GetMachine() {
    return impl_->machine;
}

}  // namespace tavik::sim
