// tavik-tool download and upload: the memory editor's Save mem from PSX and
// UpLoad mem to PSX, with the same checks and messages as the window.
#include <ostream>
#include <string>
#include <string_view>

#include "link/link.h"
#include "platform/atomic_file.h"
#include "tool/tool_commands.h"
#include "tool/tool_shell.h"
#include "transfer/memory_transfer.h"

namespace tavik::tool {

namespace {

// The window's boxes as one line each; a file error names the file the way
// every file error of the tool does ("MESSAGE: PATH", and "cannot write PATH:
// REASON" for the write error the window shows as "TEXT: REASON").
class TransferShell final : public Shell {
  public:
    TransferShell(ToolShell& tool, std::string path) : tool_(tool), path_(std::move(path)) {}

    MessageAnswer messageBox(const std::string& text, const std::string& title,
                             MessageButtons buttons, MessageIcon icon) override {
        const std::string writeError = WithReason(kTransferWriteError, "");
        if (text.starts_with(writeError)) {
            tool_.Say(CannotWriteText(path_, std::string_view(text).substr(writeError.size())));
            return MessageAnswer::Ok;
        }
        if (text == kTransferFileNotFound) {
            tool_.Say(FileErrorText(text, path_));
            return MessageAnswer::Ok;
        }
        return tool_.messageBox(text, title, buttons, icon);
    }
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

  private:
    ToolShell& tool_;
    std::string path_;
};

// The console was asked something, so it waits in the cartridge's command
// loop: let the game run on unless the session holds it (or nobody answers).
int Finish(ToolEnv& env, const ToolShell& shell, TransferResult result) {
    const bool held = env.session != nullptr && env.session->holdsPsx;
    if (result != TransferResult::NothingSent && !shell.linkDead() && !held) env.link->Resume();
    return result == TransferResult::Done ? kExitOk : kExitFailed;
}

}  // namespace

int RunDownload(ToolEnv& env, ToolArgs args) {
    const ToolCommand& self = *FindCommand("download");
    if (args.size() != 3) return UsageError(env, self, "download needs START, END and FILE");
    const auto start = ParseHex(args[0]);
    const auto end = ParseHex(args[1]);
    if (!start || !end) return UsageError(env, self, "START and END are hexadecimal addresses");
    ToolShell tool(env);
    TransferShell shell(tool, args[2]);
    return Finish(env, tool, SaveMemoryToFile(*env.link, shell, *start, *end, args[2]));
}

int RunUpload(ToolEnv& env, ToolArgs args) {
    const ToolCommand& self = *FindCommand("upload");
    if (args.size() != 2) return UsageError(env, self, "upload needs FILE and START");
    const auto start = ParseHex(args[1]);
    if (!start) return UsageError(env, self, "START is a hexadecimal address");
    ToolShell tool(env);
    TransferShell shell(tool, args[0]);
    return Finish(env, tool, UploadFileToMemory(*env.link, shell, args[0], *start));
}

}  // namespace tavik::tool
