#include "results/gui/result_window.h"

#include <QCloseEvent>
#include <QLabel>

namespace tavik::gui {

CResult::CResult(AppContext& context, LauncherMessages& launcher)
    : context_(context), launcher_(launcher) {
    setWindowTitle(QStringLiteral("Result/Code Editor "));
    // Until the editor exists the window says so, rather than open empty.
    auto* notice = new QLabel(QString::fromUtf8(kResultEditorNotBuilt), this);
    notice->setObjectName(QStringLiteral("notBuilt"));
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    notice->setMargin(16);
    setCentralWidget(notice);
    resize(480, 320);
}

void CResult::LoadResultFile() {
    // Nothing to load into yet: the editor that shows the file is not built.
}

void CResult::closeEvent(QCloseEvent* event) {
    event->ignore();
    launcher_.OnResultEditClosed();
}

}  // namespace tavik::gui
