// The command framework both editors share, and the two editors' tables:
// every row has a handler and an update rule.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "commands/command_handlers.h"
#include "commands/command_table.h"
#include "memedit/memory_command_handlers.h"
#include "memedit/memory_commands.h"
#include "results/result_command_handlers.h"
#include "results/result_commands.h"

namespace tavik {
namespace {

// IncompleteRows gives the ids of the rows that lack a handler or an update rule, so an empty list
// means every row is complete.
TEST(CommandTables, EveryRowOfBothEditorsHasAHandlerAndARule) {
    EXPECT_EQ(IncompleteRows(MemoryCommands(), MemoryCommandHandlers()), std::vector<int>{});
    EXPECT_EQ(IncompleteRows(ResultCommands(), ResultCommandHandlers()), std::vector<int>{});
}

// This is the reverse check: every handler's id must find a row in its editor's table.
TEST(CommandTables, EveryHandlerBelongsToARow) {
    for (const auto& handler : MemoryCommandHandlers())
        EXPECT_NE(FindMemoryCommand(handler.id), nullptr) << handler.id;
    for (const auto& handler : ResultCommandHandlers())
        EXPECT_NE(FindResultCommand(handler.id), nullptr) << handler.id;
}

// A small window with one complete command and two broken ones.
enum class Menu { Only };
struct State {
    bool on = false;
};
// Complete counts its runs, which lets a test see that the handler really ran.
struct Window {
    void Complete() { ++runs; }
    int runs = 0;
};
// A single flag decides both whether the command is enabled and whether it is checked.
constexpr CommandStatus WhenOn(const State& s) {
    return {s.on, s.on};
}
using Row = CommandRow<Menu, State>;
// Row 1 is complete, row 2 has a rule but no handler, and row 3 has a handler in kHandlers but a
// null rule.
constexpr Row kRows[] = {
    {1, Menu::Only, "Complete", {"Ctrl+A", "F2"}, WhenOn},
    {2, Menu::Only, "No handler", {}, AlwaysEnabled<State>},
    {3, Menu::Only, "No rule", {"F3"}, nullptr},
};
constexpr CommandHandler<Window> kHandlers[] = {{1, &Window::Complete}, {3, &Window::Complete}};

TEST(CommandFramework, FindsTheRowsThatLackAHandlerOrARule) {
    // The broken rows come back in table order.
    EXPECT_EQ((IncompleteRows<Row, Window>(kRows, kHandlers)), (std::vector<int>{2, 3}));
}

TEST(CommandFramework, RulesDecideAndAMissingRuleOrAnUnknownIdIsOff) {
    const std::span<const Row> rows(kRows);
    EXPECT_FALSE(CommandUpdate(rows, 1, State{}).enabled);
    const CommandStatus on = CommandUpdate(rows, 1, State{true});
    EXPECT_TRUE(on.enabled);
    EXPECT_TRUE(on.checked);
    EXPECT_TRUE(CommandUpdate(rows, 2, State{}).enabled);
    // A null rule reads as off even when the state is on, and so does an id with no row, such as
    // 99.
    EXPECT_FALSE(CommandUpdate(rows, 3, State{true}).enabled);
    EXPECT_FALSE(CommandUpdate(rows, 99, State{true}).enabled);
}

TEST(CommandFramework, KeyBindingsListEveryAcceleratorInTableOrder) {
    std::vector<std::pair<std::string, int>> keys;
    // The bindings come out row by row and then key by key within a row, and row 2, which has no
    // keys, gives none.
    for (const KeyBinding& binding : KeyBindings<Row>(kRows))
        keys.emplace_back(binding.key, binding.id);
    EXPECT_EQ(keys,
              (std::vector<std::pair<std::string, int>>{{"Ctrl+A", 1}, {"F2", 1}, {"F3", 3}}));
}

TEST(CommandFramework, RunsTheHandlerOfTheId) {
    Window window;
    // True means the id was found, and the handler ran once on the given window.
    EXPECT_TRUE(RunHandler<Window>(kHandlers, window, 1));
    EXPECT_EQ(window.runs, 1);
}

}  // namespace
}  // namespace tavik
