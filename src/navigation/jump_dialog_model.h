#pragma once

#include <optional>
#include <string>
#include <vector>

#include "navigation/address_texts.h"
#include "navigation/edited_list.h"
#include "navigation/jump_history.h"
#include "navigation/mark_list.h"

namespace tavik {

// What the Jump To Address dialog lists and how it reads its text.
enum class JumpListMode { Label, Comment, Marked, Edited, Absolute };

// The tables the dialog reads; any may be null when the window has none yet
// (the list is then empty and no text matches).
struct JumpSources {
    const AddressTextSource* labels = nullptr;
    const AddressTextSource* comments = nullptr;
    const MarkList* marks = nullptr;
    const EditedList* edited = nullptr;
    const JumpHistory* history = nullptr;
};

// The dialog's caption in a mode (UTF-8).
const char* JumpCaption(JumpListMode mode);

// The combo box's list in a mode, in the order it is shown: sorted, except the
// Absolute history, newest first.
std::vector<std::string> JumpListItems(JumpListMode mode, const JumpSources& sources);

// The outcome of OK: `accepted` false means "Address not Valid!" and the
// dialog stays open; otherwise it closes with the address, or none when the
// text chooses nothing.
struct JumpTextResult {
    bool accepted = true;
    std::optional<PsxAddress> address;
};
JumpTextResult ResolveJumpText(JumpListMode mode, const std::string& text,
                               const JumpSources& sources);

// After the dialog closed with an address: an Absolute jump is remembered in
// the history before the move.
void RecordJump(JumpListMode mode, PsxAddress address, JumpHistory& history);

}  // namespace tavik
