#pragma once

// Run control on the running demo game, headless: the simulated console
// behind the link, the wait polled on the console's own manual clock, and
// hooks that write down what a window would be told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debug/headless_wait.h"
#include "debug/run_control.h"
#include "link/link.h"
#include "protocol/register_order.h"
#include "sim/game/demo_game_symbols.h"
#include "sim/machine.h"
#include "sim/simulated_console.h"
#include "support/fake_shell.h"

namespace tavik::test {

namespace game = sim::demo_game;

inline bool Within(std::uint32_t address, game::Symbol symbol) {
    return address >= symbol.address && address < symbol.address + symbol.size;
}

class RunControlOnDemoGame : public ::testing::Test {
  protected:
    static constexpr std::uint32_t kWaitLimitMs = 20'000;

    RunControlOnDemoGame() {
        link.isCaetla = 1;
        console.RunFor(500);  // into the game's frame loop
        link.Halt();          // the memory editor holds the console
        RunHooks& hooks = run.hooks;
        hooks.holdPsx = [this](bool holds) { events.push_back(holds ? "hold" : "release"); };
        hooks.flushCache = [this](bool) { events.push_back("flush"); };
        hooks.reloadCache = [this] { events.push_back("reload"); };
        hooks.repaint = [this] { events.push_back("repaint"); };
        hooks.notifyObserve = [this](RunPhase phase) {
            events.push_back(phase == RunPhase::Starting ? "observe starting" : "observe ended");
        };
        hooks.hitTaken = [this] { events.push_back("registers"); };
        hooks.showHit = [this](PsxAddress) { events.push_back("show"); };
    }

    void Flags(int onRead, int onWrite, int onExecute) {
        link.breakOnRead = onRead;
        link.breakOnWrite = onWrite;
        link.breakOnExecute = onExecute;
    }
    void PokeByte(PsxAddress address, std::uint8_t value) {
        ASSERT_TRUE(link.WriteMemory(address, 1, &value));
    }
    void PokeHalf(PsxAddress address, std::uint16_t value) {
        const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value),
                                       static_cast<std::uint8_t>(value >> 8)};
        ASSERT_TRUE(link.WriteMemory(address, 2, bytes));
    }
    std::uint8_t Byte(PsxAddress address) {
        return static_cast<std::uint8_t>(link.ReadWord(address));
    }
    // One more enemy hit costs a life: low health, no shield.
    void OneHitFromALostLife() {
        PokeHalf(game::kHealth.address, 25);
        PokeByte(game::kPowerups.address, 0);
    }
    // The game's own registers, in the link's block order.
    std::array<std::uint32_t, 30> MachineRegisters() {
        std::array<std::uint32_t, 30> block{};
        for (int mips = 0; mips < 32; ++mips) {
            const int index = kMipsToBlockIndex[static_cast<std::size_t>(mips)];
            if (index < kTransferredRegisters)
                block[static_cast<std::size_t>(index)] = console.GetMachine().Register(mips);
        }
        return block;
    }
    std::array<std::uint32_t, 30> LinkRegisters() const {
        std::array<std::uint32_t, 30> block{};
        std::copy_n(link.regs.begin(), block.size(), block.begin());
        return block;
    }

    ManualClock clock;
    sim::SimulatedConsole console{clock};
    CLink link{console, clock};
    FakeShell shell;
    HeadlessWaiter waiter{
        WaitPolicy{clock, kWaitLimitMs, [this](std::uint32_t ms) { clock.advance(ms); }, {}}};
    RunControl run{link, shell, waiter};
    std::vector<std::string> events;
};

}  // namespace tavik::test
