#include "results/gui/result_window.h"

#include <QCloseEvent>

namespace tavik::gui {

CResult::CResult(AppContext& context, LauncherMessages& launcher)
    : context_(context), launcher_(launcher) {
    setWindowTitle(QStringLiteral("Result/Code Editor "));
    resize(480, 320);
}

void CResult::LoadResultFile() {}

void CResult::closeEvent(QCloseEvent* event) {
    event->ignore();
    launcher_.OnResultEditClosed();
}

}  // namespace tavik::gui
