/*
 * Runs the File menu's Open, Save and Save As for a project through the shell's dialogs. It keeps
 * the path last opened or chosen, so Save writes there and only falls back to Save As while that
 * path is empty. Open and Write each hold a wait cursor only around the file work. Any failure is
 * shown in a message box.
 */
#include "labels/project_session.h"

#include "platform/atomic_file.h"

namespace tavik {

namespace {

void Report(Shell& shell, ProjectError error) {
    // Only the error kind reaches the user here; the status's reason is not shown when opening
    // fails.
    shell.messageBox(ProjectErrorMessage(error), kMessageTitle);
}

}  // namespace

std::optional<WatchSlotTable> ProjectSession::Open(Shell& shell, MarkList& marks,
                                                   LabelTable& labels, CommentTable& comments) {
    const std::optional<std::string> chosen =
        shell.openFileName(FileTypeDialog(kProjectFilter, kProjectExtension, FileDialogMode::Open));
    if (!chosen) return std::nullopt;
    ProjectData data;
    ProjectStatus status;
    {
        // The scope ends the wait cursor before any message box appears.
        WaitCursor wait(shell);
        status = ReadProjectFile(*chosen, data);
    }
    if (!status.ok()) {
        Report(shell, status.error);
        return std::nullopt;
    }
    // The live tables are replaced only after the whole file has been read and checked.
    ApplyProject(data, marks, labels, comments);
    path_ = *chosen;
    // The observe slots go back to the caller, which hands them to its windows.
    return data.observe;
}

bool ProjectSession::Save(Shell& shell, const MarkList& marks, const LabelTable& labels,
                          const CommentTable& comments, const WatchSlotTable& observe) {
    // An empty path means nothing was opened or saved yet, so the user is asked where to save.
    if (path_.empty()) return SaveAs(shell, marks, labels, comments, observe);
    return Write(shell, marks, labels, comments, observe);
}

bool ProjectSession::SaveAs(Shell& shell, const MarkList& marks, const LabelTable& labels,
                            const CommentTable& comments, const WatchSlotTable& observe) {
    const std::optional<std::string> chosen =
        shell.saveFileName(FileTypeDialog(kProjectFilter, kProjectExtension, FileDialogMode::Save));
    if (!chosen) return false;
    // The path is kept before the write, so a failed write still leaves it for the next Save.
    path_ = *chosen;
    return Write(shell, marks, labels, comments, observe);
}

bool ProjectSession::Write(Shell& shell, const MarkList& marks, const LabelTable& labels,
                           const CommentTable& comments, const WatchSlotTable& observe) {
    ProjectStatus status;
    {
        WaitCursor wait(shell);
        status = WriteProjectFile(path_, marks, labels, comments, observe);
    }
    if (!status.ok())
        shell.messageBox(WithReason(kProjectWriteError, status.reason), kMessageTitle);
    return status.ok();
}

}  // namespace tavik
