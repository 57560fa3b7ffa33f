#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/clock.h"
#include "platform/port_io.h"
#include "sim/cpu_breakpoint.h"
#include "sim/memory_map.h"

namespace tavik::sim {

class Machine;

struct ConsoleOptions {
    std::uint16_t portBase = 0x310;
    bool caetla = true;       // the cartridge ROM carries the "Caetla" signature
    bool gamePresent = true;  // false: no game, the status command answers 1
};

// A whole console with its cheat cartridge behind the link card's ports. It
// answers on portBase (data) and portBase + 2 (status) with the cartridge's
// side of every command; other ports float (read 0xFF, writes ignored).
// The console advances lazily to the Clock whenever its ports are touched.
// A command the PC gave up half way (a write short of its count, say) ends
// when the PC knocks again after a silence, so its next handshake is answered.
class SimulatedConsole final : public PortIo {
  public:
    explicit SimulatedConsole(Clock& clock, ConsoleOptions options = {});
    ~SimulatedConsole() override;

    std::uint8_t in(std::uint16_t port) override;
    void out(std::uint16_t port, std::uint8_t value) override;

    void SetPortBase(std::uint16_t base);
    void SetCaetla(bool caetla);
    void SetGamePresent(bool present);  // "Remove game" and back
    bool GamePresent() const;
    void Reset();

    // Runs `ms` milliseconds of console time at once (scripts, tests). A
    // frozen game stays frozen.
    void RunFor(std::uint32_t ms);

    // True while the game runs; false while the cartridge holds it in its
    // command loop (after a handshake, until Resume) or at a breakpoint hit,
    // and while a debugger holds it.
    bool GameRunning() const;

    // A debugger on the remote protocol holds the game apart from the
    // cartridge; either of them stops it. A hit of the debugger's points
    // (Machine::SetDebuggerPoints) sets the hold and is kept for
    // TakeDebuggerStop. Releasing does not owe the held time to the game.
    void SetDebuggerHold(bool hold);
    bool DebuggerHold() const;
    std::optional<BreakHit> TakeDebuggerStop();
    // Runs one instruction for the holding debugger (a point hit is kept as
    // above); false, and nothing runs, while the cartridge holds the game.
    bool StepForDebugger();

    // Catches up with the clock when the game runs (the console window's
    // refresh touches the console this way).
    void Advance();

    // Starts a PS-X EXE in place of the demo game; a bad file is refused with
    // a one-line reason and the console is left as it was.
    bool LoadExe(std::span<const std::uint8_t> file, std::string& error);
    void LoadDemoGame();

    // The game's text screen (12 lines of 40 characters) and its controller.
    std::string ScreenText() const;
    void SetButtons(std::uint16_t pressed);
    std::uint16_t Buttons() const;

    MemoryMap& Memory();
    // The console itself, for tests and tools that look inside.
    Machine& GetMachine();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tavik::sim
