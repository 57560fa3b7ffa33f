#pragma once

#include <functional>
#include <optional>
#include <string>

#include "link/command_backend.h"
#include "platform/shell.h"

namespace tavik {

// What a debugger stub said went wrong, for a failure the windows call
// "Communication Problems !" (words about the link card): null for any other
// console, or for a stub that has not failed.
std::optional<std::string> StubProblem(const CommandBackend* remote);

// The desktop's Shell, with the stub's own one line in place of
// "Communication Problems !" while a stub is the console (`remote` gives it,
// or null for any other console).
class StubShell final : public Shell {
  public:
    StubShell(Shell& desktop, std::function<const CommandBackend*()> remote)
        : desktop_(desktop), remote_(std::move(remote)) {}

    MessageAnswer messageBox(const std::string& text, const std::string& title,
                             MessageButtons buttons, MessageIcon icon) override;
    void beep() override { desktop_.beep(); }
    void beginWaitCursor() override { desktop_.beginWaitCursor(); }
    void endWaitCursor() override { desktop_.endWaitCursor(); }
    std::optional<std::string> openFileName(const FileDialogRequest& request) override {
        return desktop_.openFileName(request);
    }
    std::optional<std::string> saveFileName(const FileDialogRequest& request) override {
        return desktop_.saveFileName(request);
    }
    bool escapeDown() override { return desktop_.escapeDown(); }

  private:
    Shell& desktop_;
    std::function<const CommandBackend*()> remote_;
};

}  // namespace tavik
