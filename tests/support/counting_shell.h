#pragma once

// A desktop with nobody at it: every message box is answered Ok and counted,
// file dialogs are cancelled, Escape is never down. Header-only, so the fuzz
// and benchmark programs use it too.
#include <optional>
#include <string>

#include "platform/shell.h"

namespace tavik::test {

class CountingShell final : public Shell {
  public:
    MessageAnswer messageBox(const std::string&, const std::string&, MessageButtons,
                             MessageIcon) override {
        ++boxes;
        return MessageAnswer::Ok;
    }
    void beep() override {}
    void beginWaitCursor() override {}
    void endWaitCursor() override {}
    std::optional<std::string> openFileName(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> saveFileName(const FileDialogRequest&) override { return {}; }
    bool escapeDown() override { return false; }

    int boxes = 0;
};

}  // namespace tavik::test
