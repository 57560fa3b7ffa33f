#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "sim/cpu_breakpoint.h"
#include "sim/memory_map.h"

namespace tavik::sim {

struct RunResult {
    std::uint64_t cycles = 0;  // console cycles spent by this Run
    bool breakHit = false;
    // The breaking instruction, or the branch in front of it when it sits in a delay slot.
    std::uint32_t breakAddress = 0;
    BreakReason reason = BreakReason::None;
    std::uint32_t dataAddress = 0;  // the accessed address of a data break
    bool debugger = false;          // a hit of the DebuggerPoints
};

// The console without its cartridge: CPU, memory, the simulator's devices
// (controller, text screen, video frame), the BIOS stub and the loaded program.
// One instruction takes one cycle of console time.
class Machine {
  public:
    static constexpr std::uint64_t kCyclesPerSecond = 33'868'800;
    static constexpr std::uint64_t kCyclesPerFrame = kCyclesPerSecond / 60;

    // BIOS stub installed, demo game loaded, reset.
    Machine();
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    MemoryMap& Memory();
    const MemoryMap& Memory() const;

    // Takes a PS-X EXE in place of the current program and resets. A bad file
    // is refused with a one-line reason in `error`; the machine is then unchanged.
    bool LoadExe(std::span<const std::uint8_t> file, std::string& error);
    // Back to the built-in demo game, then reset.
    void LoadDemoGame();

    // Power cycle: main RAM cleared, breakpoint disarmed, the BIOS stub boots
    // the loaded program (or idles when no game is inserted). Cycles() keeps counting.
    void Reset();
    // Taking the game out or putting it back resets the console.
    void RemoveGame();
    void InsertGame();
    bool HasGame() const;

    // Runs until `cycles` have passed or a debug breakpoint hits (Run stops
    // right after the hit). Branch and delay-slot state is kept between Runs.
    // After an execute hit the next Run executes that instruction without
    // hitting it again.
    RunResult Run(std::uint64_t cycles);

    // General registers by MIPS number (0 reads 0, writes to it are ignored;
    // numbers outside 0-31 read 0 and take no writes).
    std::uint32_t Register(int mipsNumber) const;
    void SetRegister(int mipsNumber, std::uint32_t value);
    std::uint32_t Hi() const;
    std::uint32_t Lo() const;
    void SetHi(std::uint32_t value);
    void SetLo(std::uint32_t value);
    // Address of the next instruction to run.
    std::uint32_t Pc() const;
    // Jumps: the next instruction runs at `pc`, outside any delay slot.
    void SetPc(std::uint32_t pc);
    // True when the instruction at Pc() sits in a branch delay slot.
    bool InDelaySlot() const;
    // COP0 registers by number (see cop0:: in cpu.h); writes as MTC0 does.
    std::uint32_t Cop0(int n) const;
    void SetCop0(int n, std::uint32_t value);

    // Arms (or, with control = kBreakEnables, disarms) the debug breakpoint.
    // An access matches when (access XOR address) AND mask is 0.
    void SetBreakpoint(std::uint32_t execAddress, std::uint32_t dataAddress, std::uint32_t execMask,
                       std::uint32_t dataMask, std::uint32_t control);
    // A remote debugger's points, beside that breakpoint; they outlast Reset.
    void SetDebuggerPoints(DebuggerPoints points);

    // Controller word: one bit per pressed button (see ButtonBit in devices.h).
    void SetButtons(std::uint16_t pressed);
    std::uint16_t Buttons() const;
    // 12 lines of 40 characters, '\n' after each line but the last.
    std::string ScreenText() const;
    // Video frames raised since the last reset (the counter the game reads).
    std::uint32_t Frames() const;

    std::uint64_t Cycles() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tavik::sim
