#pragma once

#include <cassert>
#include <span>
#include <vector>

namespace tavik {

// What a command of a window's table does: a member of the window's handler
// interface, so the table can be checked without the window.
template <class Target>
struct CommandHandler {
    int id;
    void (Target::*run)();
};

template <class Target>
const CommandHandler<Target>* FindHandler(std::span<const CommandHandler<Target>> handlers,
                                          int id) {
    for (const CommandHandler<Target>& handler : handlers)
        if (handler.id == id) return &handler;
    return nullptr;
}

// Runs the handler of `id`. A command without one is a mistake in the
// tables: the tests catch it, and a debug build stops here rather than
// ignore the command.
template <class Target>
bool RunHandler(std::span<const CommandHandler<Target>> handlers, Target& target, int id) {
    const CommandHandler<Target>* handler = FindHandler(handlers, id);
    assert(handler != nullptr && "a command without a handler");
    if (handler == nullptr) return false;
    (target.*handler->run)();
    return true;
}

// The IDs of the rows that lack a handler or an update rule.
template <class Row, class Target>
std::vector<int> IncompleteRows(std::span<const Row> rows,
                                std::span<const CommandHandler<Target>> handlers) {
    std::vector<int> incomplete;
    for (const Row& row : rows)
        if (row.rule == nullptr || FindHandler(handlers, row.id) == nullptr)
            incomplete.push_back(row.id);
    return incomplete;
}

}  // namespace tavik
