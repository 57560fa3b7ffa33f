/*
 * Runs the memory editor's two transfer commands. Each shows the address dialog with the
 * remembered range, stores the addresses the dialog read back, repaints, and hands range and file
 * to the link-level save or upload. A cancelled dialog, or OK with no file name, returns nullopt
 * and leaves `addresses` as they were.
 */
#include "transfer/gui/transfer_commands.h"

#include <QString>

#include "gui_common/run_modal.h"
#include "transfer/gui/transfer_dlg.h"

namespace tavik::gui {

namespace {

// The file dialog opens in the program's working folder, as every other does.
std::optional<std::string> RunDialog(AppContext& context, CMemLoadDlg& dialog) {
    const std::string folder = context.currentDirectory.get();
    if (!folder.empty()) dialog.setDirectory(QString::fromStdString(folder));
    if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
    std::string path = dialog.fileName();
    if (path.empty()) return std::nullopt;
    return path;
}

void Run(const std::function<void()>& hook) {
    if (hook) hook();
}

}  // namespace

std::optional<TransferResult> SaveMemFromPsx(AppContext& context, TransferAddresses& addresses,
                                             const TransferEditorHooks& hooks, QWidget* parent) {
    // false makes it a save dialog: both address fields are editable and shown.
    CMemLoadDlg dialog(false, addresses.saveStart, addresses.saveEnd, parent);
    const std::optional<std::string> path = RunDialog(context, dialog);
    if (!path) return std::nullopt;
    addresses.saveStart = dialog.startAddress();
    addresses.saveEnd = dialog.endAddress();
    Run(hooks.repaint);
    return SaveMemoryToFile(context.link, context.shell, addresses.saveStart, addresses.saveEnd,
                            *path, hooks.cache);
}

std::optional<TransferResult> UploadMemToPsx(AppContext& context, TransferAddresses& addresses,
                                             const TransferEditorHooks& hooks, QWidget* parent) {
    // For an upload the end field stays read-only and ReadField skips it, so the end passed here
    // is never used.
    CMemLoadDlg dialog(true, addresses.uploadStart, 0x80000000, parent);
    const std::optional<std::string> path = RunDialog(context, dialog);
    if (!path) return std::nullopt;
    addresses.uploadStart = dialog.startAddress();
    Run(hooks.repaint);
    return UploadFileToMemory(context.link, context.shell, *path, addresses.uploadStart,
                              hooks.cache);
}

}  // namespace tavik::gui
