/*
 * Asks for confirmation, then empties every analysis store and the project name, and finally calls
 * each of the two callbacks that is set.
 */
#include "memedit/analysis_clear.h"

namespace tavik {

bool ClearAnalysis(Shell& shell, AnalysisState& state) {
    if (shell.messageBox(kClearAnalysisQuestion, kMessageTitle, MessageButtons::OkCancel) !=
        MessageAnswer::Ok)
        return false;
    state.follow.Clear();
    // The callbacks are std::function values that may be empty, so each one runs only when it is
    // set.
    if (state.clearReturnStack) state.clearReturnStack();
    state.marks.Clear();
    state.edited.Clear();
    state.jumpHistory.Clear();
    state.project.Forget();
    state.labels.Clear();
    state.comments.Clear();
    if (state.resetObserveSlots) state.resetObserveSlots();
    return true;
}

}  // namespace tavik
