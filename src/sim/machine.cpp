/*
 * Implements Machine with all its state in Impl: the memory map, the devices attached as the map's
 * I/O device, the CPU over that memory, the parsed program and a cycle counter. Reset rebuilds RAM
 * from the stored ExeImage and writes a boot block into the BIOS area, telling the BIOS stub
 * whether and where to start. LoadExe, RemoveGame and InsertGame each change that state and then
 * reset. Run advances the CPU in chunks that stop at each frame boundary, raises a frame on the
 * devices when one is reached, and stops at the first breakpoint hit.
 */
#include "sim/machine.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "sim/bios/bios_stub.h"
#include "sim/cpu.h"
#include "sim/devices.h"
#include "sim/exe_loader.h"
#include "sim/game/demo_game.h"

namespace tavik::sim {

namespace {

// Little-endian store: byte i takes bits 8i to 8i+7, so 0x12345678 is stored as 78 56 34 12.
void WriteLe32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The address must map into main RAM; no bounds check is made here.
std::uint8_t* RamAt(MemoryMap& memory, std::uint32_t address) {
    return memory.Ram() + MemoryMap::Physical(address);
}

}  // namespace

struct Machine::Impl {
    MemoryMap memory;
    Devices devices;
    Cpu cpu{memory};
    ExeImage program;
    bool hasGame = true;
    std::uint64_t cycles = 0;
    // Cycle at which the next video frame is raised; the first frame falls one frame's worth of
    // cycles after construction.
    std::uint64_t nextFrameAt = kCyclesPerFrame;

    // Devices are attached before anything runs. The stub image is copied into the BIOS area only
    // here, since Reset rewrites nothing there but the boot block.
    Impl() {
        memory.SetIoDevice(&devices);
        const auto stub = BiosStubImage();
        std::copy(stub.begin(), stub.end(), memory.Bios());
    }

    // The boot block tells the BIOS stub what to start.
    void WriteBootBlock() {
        std::uint8_t* block = memory.Bios() + kBootBlockOffset;
        // Four little-endian words: the game flag, then pc, gp and the stack pointer.
        WriteLe32(block, hasGame ? 1 : 0);
        WriteLe32(block + 4, program.pc);
        WriteLe32(block + 8, program.gp);
        WriteLe32(block + 12, program.stackPointer);
    }

    void Reset() {
        // Only RAM and the scratch pad are zeroed; the BIOS and expansion areas keep their
        // contents.
        std::fill_n(memory.Ram(), MemoryMap::kRamSize, 0);
        std::fill_n(memory.Scratch(), MemoryMap::kScratchSize, 0);
        devices.Reset();
        if (hasGame) {
            std::copy(program.program.begin(), program.program.end(),
                      RamAt(memory, program.loadAddress));
            // The program may have been loaded over part of its bss range: clear after copying.
            if (program.bssSize != 0)
                std::fill_n(RamAt(memory, program.bssStart), program.bssSize, 0);
        }
        // The boot block is rewritten on every reset, so the stub sees the current game flag and
        // program entry when the CPU restarts.
        WriteBootBlock();
        cpu.Reset();
    }
};

Machine::Machine() : impl_(std::make_unique<Impl>()) {
    // LoadDemoGame ends in Reset, so a new machine is already booted.
    LoadDemoGame();
}
Machine::~Machine() = default;

MemoryMap& Machine::Memory() {
    return impl_->memory;
}
const MemoryMap& Machine::Memory() const {
    return impl_->memory;
}

bool Machine::LoadExe(std::span<const std::uint8_t> file, std::string& error) {
    ExeImage image;
    // ParseExe fills a local image, and only success replaces the stored program, so a failure
    // leaves the current program in place.
    if (!ParseExe(file, image, error)) return false;
    impl_->program = std::move(image);
    impl_->hasGame = true;
    Reset();
    return true;
}

void Machine::LoadDemoGame() {
    std::string error;
    // The demo game is built with the program; it always parses.
    LoadExe(DemoGameExe(), error);
}

void Machine::Reset() {
    impl_->Reset();
}

void Machine::RemoveGame() {
    impl_->hasGame = false;
    Reset();
}

void Machine::InsertGame() {
    impl_->hasGame = true;
    Reset();
}

bool Machine::HasGame() const {
    return impl_->hasGame;
}

RunResult Machine::Run(std::uint64_t cycles) {
    Impl& m = *impl_;
    RunResult result;
    while (result.cycles < cycles) {
        // Each chunk ends no later than the next frame boundary. For example, asking for 1,000,000
        // cycles with 200 left before the frame runs 200, raises the frame, then goes on.
        const std::uint64_t chunk = std::min(cycles - result.cycles, m.nextFrameAt - m.cycles);
        const std::uint64_t ran = m.cpu.Run(chunk);
        result.cycles += ran;
        m.cycles += ran;
        // A chunk never runs past nextFrameAt, so at most one frame is raised per pass.
        if (m.cycles >= m.nextFrameAt) {
            m.devices.RaiseFrame();
            m.nextFrameAt += kCyclesPerFrame;
        }
        const BreakHit& hit = m.cpu.LastBreak();
        // The frame is raised before the break check, so a hit that lands exactly on a boundary
        // still counts that frame.
        if (hit.reason != BreakReason::None) {
            result.breakHit = true;
            result.breakAddress = hit.breakAddress;
            result.reason = hit.reason;
            result.dataAddress = hit.dataAddress;
            result.debugger = hit.debugger;
            break;
        }
    }
    return result;
}

std::uint32_t Machine::Register(int mipsNumber) const {
    // The range is checked here for reads; SetRegister leaves the check to the CPU.
    return mipsNumber >= 0 && mipsNumber < 32 ? impl_->cpu.Gpr(mipsNumber) : 0;
}
void Machine::SetRegister(int mipsNumber, std::uint32_t value) {
    impl_->cpu.SetGpr(mipsNumber, value);
}
std::uint32_t Machine::Hi() const {
    return impl_->cpu.Hi();
}
std::uint32_t Machine::Lo() const {
    return impl_->cpu.Lo();
}
void Machine::SetHi(std::uint32_t value) {
    impl_->cpu.SetHi(value);
}
void Machine::SetLo(std::uint32_t value) {
    impl_->cpu.SetLo(value);
}
std::uint32_t Machine::Pc() const {
    return impl_->cpu.Pc();
}
void Machine::SetPc(std::uint32_t pc) {
    impl_->cpu.SetPc(pc);
}
bool Machine::InDelaySlot() const {
    return impl_->cpu.InDelaySlot();
}
std::uint32_t Machine::Cop0(int n) const {
    return impl_->cpu.Cop0(n);
}
void Machine::SetCop0(int n, std::uint32_t value) {
    impl_->cpu.SetCop0(n, value);
}

void Machine::SetBreakpoint(std::uint32_t execAddress, std::uint32_t dataAddress,
                            std::uint32_t execMask, std::uint32_t dataMask, std::uint32_t control) {
    impl_->cpu.SetBreakpoint(execAddress, dataAddress, execMask, dataMask, control);
}

void Machine::SetDebuggerPoints(DebuggerPoints points) {
    impl_->cpu.SetDebuggerPoints(std::move(points));
}

void Machine::SetButtons(std::uint16_t pressed) {
    impl_->devices.SetButtons(pressed);
}
std::uint16_t Machine::Buttons() const {
    return impl_->devices.Buttons();
}
std::string Machine::ScreenText() const {
    return impl_->devices.ScreenText();
}
std::uint32_t Machine::Frames() const {
    return impl_->devices.Frames();
}
std::uint64_t Machine::Cycles() const {
    return impl_->cycles;
}

}  // namespace tavik::sim
