/*
 * Stands in for the platform shell in tests. Every message box is recorded in boxes and answered
 * from the answers queue. File dialogs log each request in fileRequests and take their result from
 * the files queue, and escapeDown takes its result from escapeStates.
 */
#include "support/fake_shell.h"

namespace tavik::test {

MessageAnswer FakeShell::messageBox(const std::string& text, const std::string& title,
                                    MessageButtons buttons, MessageIcon icon) {
    boxes.push_back({text, title, buttons, icon});
    // A queued answer always wins, whatever buttons the box shows, so a test can script a Cancel
    // or a No.
    if (!answers.empty()) {
        const MessageAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    // With nothing queued, the affirmative choice of the button set is returned: Ok for Ok and
    // OkCancel, Yes for YesNo and YesNoCancel.
    switch (buttons) {
        case MessageButtons::Ok:
        case MessageButtons::OkCancel:
            return MessageAnswer::Ok;
        case MessageButtons::YesNo:
        case MessageButtons::YesNoCancel:
            return MessageAnswer::Yes;
    }
    // Reached only for a buttons value outside the four cases above.
    return MessageAnswer::Ok;
}

std::optional<std::string> FakeShell::openFileName(const FileDialogRequest& request) {
    fileRequests.push_back(request);
    // An empty queue reads as a cancelled dialog, the same as a queued nullopt.
    if (files.empty()) return std::nullopt;
    auto path = files.front();
    files.pop_front();
    return path;
}

std::optional<std::string> FakeShell::saveFileName(const FileDialogRequest& request) {
    // Save dialogs share the open dialogs' queue and request log, so each chooseFile answers
    // whichever dialog comes next.
    return openFileName(request);
}

bool FakeShell::escapeDown() {
    if (escapeStates.empty()) return false;
    const bool down = escapeStates.front();
    escapeStates.pop_front();
    return down;
}

}  // namespace tavik::test
