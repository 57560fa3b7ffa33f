#pragma once

#include <functional>
#include <optional>

#include "context/app_context.h"
#include "transfer/memory_transfer.h"

class QWidget;

namespace tavik::gui {

// What the memory editor lends the two transfer commands.
struct TransferEditorHooks {
    std::function<void()> repaint;  // after the dialog's addresses are stored
    TransferCacheHooks cache;       // FlushCache(false) before, ReloadCache(false) after an upload
};

// Save mem from PSX (F5): the dialog with the remembered range, then the
// save. Returns nothing when the dialog was cancelled or left without a file
// name; the addresses are remembered otherwise, whatever the save made of them.
std::optional<TransferResult> SaveMemFromPsx(AppContext& context, TransferAddresses& addresses,
                                             const TransferEditorHooks& hooks,
                                             QWidget* parent = nullptr);

// UpLoad mem to PSX (F6): the dialog with the remembered start, then the upload.
std::optional<TransferResult> UploadMemToPsx(AppContext& context, TransferAddresses& addresses,
                                             const TransferEditorHooks& hooks,
                                             QWidget* parent = nullptr);

}  // namespace tavik::gui
