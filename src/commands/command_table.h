#pragma once

#include <array>
#include <span>
#include <vector>

namespace tavik {

// What an update rule says of a command: whether it runs, and whether its
// menu item carries a check mark.
struct CommandStatus {
    bool enabled = true;
    bool checked = false;
};

// One command of a window's table: its menu item, accelerators and update
// rule. `Menu` names the window's menus; `State` is what its rules look at,
// gathered before a menu opens or an accelerator dispatches.
template <class Menu, class State>
struct CommandRow {
    using StateType = State;
    using MenuType = Menu;

    int id;
    Menu menu;
    const char* caption;  // UTF-8, "\t" before the key text; empty without a menu item
    // Accelerators as Qt key-sequence text ("Ctrl+S"); null when unused.
    std::array<const char*, 2> keys;
    CommandStatus (*rule)(const State&);
};

// The rule of a command that is always there and never checked.
template <class State>
constexpr CommandStatus AlwaysEnabled(const State&) {
    return {};
}

template <class Row>
const Row* FindCommand(std::span<const Row> rows, int id) {
    for (const Row& row : rows)
        if (row.id == id) return &row;
    return nullptr;
}

// The row's update rule; a row without one is disabled, so the mistake shows.
template <class Row>
CommandStatus RowStatus(const Row& row, const typename Row::StateType& state) {
    return row.rule != nullptr ? row.rule(state) : CommandStatus{false, false};
}

// What the menu shows for a command ID; unknown IDs are disabled.
template <class Row>
CommandStatus CommandUpdate(std::span<const Row> rows, int id,
                            const typename Row::StateType& state) {
    const Row* row = FindCommand(rows, id);
    return row != nullptr ? RowStatus(*row, state) : CommandStatus{false, false};
}

// An accelerator of the table and the command it runs.
struct KeyBinding {
    const char* key;  // Qt key-sequence text
    int id;
};

// Every accelerator of the table, in table order (a later row's key wins).
template <class Row>
std::vector<KeyBinding> KeyBindings(std::span<const Row> rows) {
    std::vector<KeyBinding> bindings;
    for (const Row& row : rows)
        for (const char* key : row.keys)
            if (key != nullptr) bindings.push_back({key, row.id});
    return bindings;
}

}  // namespace tavik
