#pragma once

#include <functional>

#include "labels/comment_table.h"
#include "labels/label_table.h"
#include "labels/project_session.h"
#include "navigation/edited_list.h"
#include "navigation/follow_stack.h"
#include "navigation/jump_history.h"
#include "navigation/mark_list.h"
#include "platform/shell.h"

namespace tavik {

inline constexpr const char* kClearAnalysisQuestion = "解析情報を消去します";

// Everything the clear-analysis command empties. The two callbacks reach what
// lives above this layer: run control's return stack and the observe windows
// (every slot undefined, every window hidden).
struct AnalysisState {
    LabelTable& labels;
    CommentTable& comments;
    MarkList& marks;
    EditedList& edited;
    JumpHistory& jumpHistory;
    FollowStack& follow;
    ProjectSession& project;
    std::function<void()> clearReturnStack;
    std::function<void()> resetObserveSlots;
};

// Asks "解析情報を消去します" (OK/Cancel); on OK empties it all and returns
// true (the window then repaints). Cancel changes nothing.
bool ClearAnalysis(Shell& shell, AnalysisState& state);

}  // namespace tavik
