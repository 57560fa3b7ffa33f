#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "labels/comment_table.h"
#include "labels/label_table.h"
#include "navigation/edited_list.h"

namespace tavik {

// Where the caret starts: Enter (32834) opens on the comment, Shift+Enter
// (32840) on the label.
enum class LabelEditorFocus { Comment, Label };

// What the Label Editor opens with.
struct LabelEditRequest {
    PsxAddress address = 0;  // word-aligned
    // The word the editor's cache holds there; none when a byte of it is
    // unknown (then only the label and comment can change).
    std::optional<std::uint32_t> word;
    std::uint32_t first = 0;  // the word before its first edit, for "restore"
    bool editable = false;    // the region is writable and the word known
    LabelEditorFocus focus = LabelEditorFocus::Comment;
    std::string label;  // CP932 as stored; empty when none
    std::string comment;
};

// The request for the caret at `cursor`: the word address is cursor AND
// FFFFFFFC, and `cachedWord` must be the cache's word there. The first value
// is the EditedList's when the address is listed, else the cached word.
LabelEditRequest PrepareLabelEdit(PsxAddress cursor, std::optional<std::uint32_t> cachedWord,
                                  bool regionEditable, LabelEditorFocus focus,
                                  const EditedList& edited, const LabelTable& labels,
                                  const CommentTable& comments);

// What OK hands back: texts in CP932.
struct LabelEditOutcome {
    std::uint32_t word = 0;
    std::string label;
    std::string comment;
};

// Writes a word into the editor's cache (and marks it for writing back);
// false when the cache cannot take it.
using StoreWord = std::function<bool(PsxAddress address, std::uint32_t word)>;

// OK: a changed word of an editable region goes through `storeWord` and its
// address into EditedList with the first value (kept when listed already);
// then the label and comment are set, cut to 15 and 31 bytes, an empty text
// removing the entry.
void ApplyLabelEdit(const LabelEditRequest& request, const LabelEditOutcome& outcome,
                    const StoreWord& storeWord, EditedList& edited, LabelTable& labels,
                    CommentTable& comments);

// The bytes to store for a text field: the stored bytes themselves while the
// field still shows them (so a text survives the editor unchanged, byte for
// byte), else the field's text in CP932.
std::string FieldBytes(std::string_view stored, std::string_view shownUtf8);
// Whether a typed text may stand in a field of `maxBytes` CP932 bytes: every
// character has a CP932 code and they fit.
bool FitsCp932Field(std::string_view utf8, std::size_t maxBytes);

}  // namespace tavik
