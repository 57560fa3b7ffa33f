#pragma once

#include <optional>
#include <string>

#include "platform/shell.h"

namespace tavik::tool {

struct ToolEnv;

// The windows' message boxes as the tool's one-line errors, for the engines
// the tool shares with the windows. A box they would show twice in a row (the
// same failure met again) is said once.
class ToolShell final : public Shell {
  public:
    explicit ToolShell(ToolEnv& env) : env_(env) {}

    MessageAnswer messageBox(const std::string& text, const std::string&, MessageButtons,
                             MessageIcon) override {
        Say(text);
        return MessageAnswer::Ok;
    }
    void Say(const std::string& text);
    void beep() override {}
    void beginWaitCursor() override {}
    void endWaitCursor() override {}
    std::optional<std::string> openFileName(const FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> saveFileName(const FileDialogRequest&) override {
        return std::nullopt;
    }
    bool escapeDown() override { return false; }

    bool failed() const { return failed_; }
    bool linkDead() const { return linkDead_; }

  private:
    ToolEnv& env_;
    std::string last_;
    bool failed_ = false;
    bool linkDead_ = false;
};

}  // namespace tavik::tool
