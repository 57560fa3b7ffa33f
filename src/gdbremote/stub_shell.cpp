/*
 * Passes every Shell call to the desktop, except that a message box with the generic link-failure
 * text shows the current console's own last error when it has one.
 */
#include "gdbremote/stub_shell.h"

#include "link/check_in_game.h"

namespace tavik {

std::optional<std::string> StubProblem(const CommandBackend* remote) {
    if (remote == nullptr || remote->LastError().empty()) return std::nullopt;
    return remote->LastError();
}

MessageAnswer StubShell::messageBox(const std::string& text, const std::string& title,
                                    MessageButtons buttons, MessageIcon icon) {
    const auto problem = text == kCommunicationProblems ? StubProblem(remote_()) : std::nullopt;
    return desktop_.messageBox(problem.value_or(text), title, buttons, icon);
}

}  // namespace tavik
