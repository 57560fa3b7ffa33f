#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/shell.h"

namespace tavik::test {

// A Shell that records every message box and answers from a queue
// (Ok, or Yes for Yes/No boxes, when the queue is empty). File dialogs
// answer from their own queue.
class FakeShell final : public Shell {
public:
    struct Box {
        std::string text;
        std::string title;
        MessageButtons buttons;
        MessageIcon icon;
    };

    MessageAnswer messageBox(const std::string& text, const std::string& title,
                             MessageButtons buttons, MessageIcon icon) override;
    void beep() override { ++beeps; }
    void beginWaitCursor() override { ++waitDepth; ++waitCursors; }
    void endWaitCursor() override { --waitDepth; }
    std::optional<std::string> openFileName(const FileDialogRequest& request) override;
    std::optional<std::string> saveFileName(const FileDialogRequest& request) override;
    bool escapeDown() override;

    void answer(MessageAnswer a) { answers.push_back(a); }
    void chooseFile(std::optional<std::string> path) { files.push_back(std::move(path)); }

    std::vector<Box> boxes;
    std::deque<MessageAnswer> answers;
    std::deque<std::optional<std::string>> files;
    std::vector<FileDialogRequest> fileRequests;
    std::deque<bool> escapeStates;  // escapeDown() pops one; false when empty
    int beeps = 0;
    int waitDepth = 0;
    int waitCursors = 0;
};

}  // namespace tavik::test
