/*
 * Prepares what the Label Editor opens with and applies what it hands back. The request gathers
 * the word, its first value and the stored label and comment of the aligned address;
 * ApplyLabelEdit writes the results back to the cache and tables. Two helpers keep the text fields
 * within their CP932 fields.
 */
#include "labels/label_edit.h"

#include "platform/cp932.h"

namespace tavik {

LabelEditRequest PrepareLabelEdit(PsxAddress cursor, std::optional<std::uint32_t> cachedWord,
                                  bool regionEditable, LabelEditorFocus focus,
                                  const EditedList& edited, const LabelTable& labels,
                                  const CommentTable& comments) {
    LabelEditRequest request;
    // The low two bits are cleared, so cursor 80010007 gives 80010004.
    request.address = cursor & ~PsxAddress{3};
    request.word = cachedWord;
    request.editable = regionEditable && cachedWord.has_value();
    request.first = cachedWord.value_or(0);
    // An edited word restores to its value before the first edit, not to what the cache holds now.
    if (const auto listed = edited.FindEdited(request.address))
        request.first = edited.Entries()[*listed].before;
    request.focus = focus;
    request.label = std::string(labels.FindLabel(request.address).value_or(""));
    request.comment = std::string(comments.FindComment(request.address).value_or(""));
    return request;
}

void ApplyLabelEdit(const LabelEditRequest& request, const LabelEditOutcome& outcome,
                    const StoreWord& storeWord, EditedList& edited, LabelTable& labels,
                    CommentTable& comments) {
    // The address is listed only when storeWord succeeds, and it is listed with the request's
    // first value.
    if (request.editable && request.word && outcome.word != *request.word && storeWord &&
        storeWord(request.address, outcome.word))
        edited.AddEdited(request.address, request.first);
    // Label and comment are set even when the word was unchanged or could not be stored.
    labels.SetLabel(request.address, outcome.label);
    comments.SetComment(request.address, outcome.comment);
}

std::string FieldBytes(std::string_view stored, std::string_view shownUtf8) {
    if (Cp932ToUtf8(stored) == shownUtf8) return std::string(stored);
    return Utf8ToCp932(shownUtf8);
}

bool FitsCp932Field(std::string_view utf8, std::size_t maxBytes) {
    const std::optional<std::string> bytes = Utf8ToCp932Exact(utf8);
    // Utf8ToCp932Exact gives nothing for a character without a CP932 code. A zero byte is refused
    // because the stored text ends there.
    return bytes && bytes->size() <= maxBytes && bytes->find('\0') == std::string::npos;
}

}  // namespace tavik
