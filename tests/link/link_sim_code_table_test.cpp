// Codes activated through the code table hold a value in the running demo game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "link/link.h"
#include "sim/game/demo_game_symbols.h"
#include "sim/simulated_console.h"

namespace tavik {
namespace {

namespace game = sim::demo_game;

void PutLittle32(std::vector<std::uint8_t>& table, std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8)
        table.push_back(static_cast<std::uint8_t>(word >> shift));
}

// The table as the Result/Code editor writes it: address and value pairs, then 0.
std::vector<std::uint8_t> CodeTable(
    const std::vector<std::pair<std::uint32_t, std::uint16_t>>& codes) {
    std::vector<std::uint8_t> table;
    for (const auto& [address, value] : codes) {
        PutLittle32(table, address);
        PutLittle32(table, value);
    }
    PutLittle32(table, 0);
    return table;
}

class CodeTableOnDemoGame : public ::testing::Test {
  protected:
    void SetUp() override { console.RunFor(500); }

    void Activate(const std::vector<std::uint8_t>& table) {
        ASSERT_TRUE(link.WriteMemory(kCodeTableAddress, static_cast<std::uint32_t>(table.size()),
                                     table.data()));
        ASSERT_TRUE(link.Resume());
    }

    // Lets the game run for `ms` and reads a byte every 100 ms, like an
    // observe window: each read freezes the game and Resume lets it go on.
    std::vector<std::uint8_t> Watch(PsxAddress address, std::uint32_t ms,
                                    std::vector<std::uint16_t>* health = nullptr) {
        std::vector<std::uint8_t> seen;
        for (std::uint32_t t = 0; t < ms; t += 100) {
            clock.advance(100);
            std::uint8_t value = 0;
            EXPECT_TRUE(link.ReadMemory(address, 1, &value));
            seen.push_back(value);
            if (health != nullptr)
                health->push_back(static_cast<std::uint16_t>(link.ReadWord(game::kHealth.address)));
            link.Resume();
        }
        return seen;
    }

    ManualClock clock;
    sim::SimulatedConsole console{clock};
    CLink link{console, clock};
};

TEST_F(CodeTableOnDemoGame, AnActiveCodeHoldsLivesWhileTheGameRuns) {
    // Health low and no shield: the game takes a life within two seconds.
    const std::uint8_t lowHealth[2] = {25, 0};
    const std::uint8_t noPowerUps = 0;
    ASSERT_TRUE(link.WriteMemory(game::kHealth.address, 2, lowHealth));
    ASSERT_TRUE(link.WriteMemory(game::kPowerups.address, 1, &noPowerUps));
    Activate(CodeTable({{game::kLives.address, 7}}));

    std::vector<std::uint16_t> health;
    const auto lives = Watch(game::kLives.address, 4'000, &health);
    EXPECT_EQ(lives, std::vector<std::uint8_t>(lives.size(), 7));
    EXPECT_EQ(health.front(), 25);
    EXPECT_NE(std::find(health.begin(), health.end(), 100), health.end())
        << "the game took a life: health was refilled";
    link.Resume();
    clock.advance(100);
    console.Advance();
    EXPECT_NE(console.ScreenText().find("LIVES 7"), std::string::npos) << console.ScreenText();
}

TEST_F(CodeTableOnDemoGame, EntriesOutsideMainRamAreSkippedAndTheEndMarkerEndsTheTable) {
    std::vector<std::uint8_t> table = CodeTable({
        {0x1F800010, 0x1234},  // scratch pad: not main RAM
        {0x80200000, 0x1234},  // just past main RAM
        {game::kCoins.address, 500},
    });
    PutLittle32(table, game::kLives.address);  // after the end marker: never applied
    PutLittle32(table, 9);
    std::uint8_t scratch[2] = {};
    ASSERT_TRUE(link.ReadMemory(0x1F800010, 2, scratch));
    Activate(table);

    Watch(game::kCoins.address, 500);
    EXPECT_EQ(link.ReadWord(game::kCoins.address) & 0xFFFF, 500u);
    std::uint8_t scratchAfter[2] = {};
    ASSERT_TRUE(link.ReadMemory(0x1F800010, 2, scratchAfter));
    EXPECT_EQ(scratchAfter[0], scratch[0]);
    EXPECT_EQ(scratchAfter[1], scratch[1]);
    EXPECT_EQ(link.ReadWord(game::kLives.address) & 0xFF, 3u);
}

TEST_F(CodeTableOnDemoGame, AnEmptyTableLetsTheGameHaveItsWay) {
    Activate(CodeTable({{game::kLives.address, 7}}));
    Watch(game::kLives.address, 200);
    Activate(CodeTable({}));
    const std::uint8_t lowHealth[2] = {25, 0};
    const std::uint8_t noPowerUps = 0;
    ASSERT_TRUE(link.WriteMemory(game::kHealth.address, 2, lowHealth));
    ASSERT_TRUE(link.WriteMemory(game::kPowerups.address, 1, &noPowerUps));
    link.Resume();
    const auto lives = Watch(game::kLives.address, 3'000);
    EXPECT_EQ(lives.back(), 6) << "the game took a life again";
}

}  // namespace
}  // namespace tavik
