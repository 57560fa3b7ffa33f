#include "memview/gui/memory_window.h"

#include <QCloseEvent>
#include <QHideEvent>

#include "link/check_in_game.h"

namespace tavik::gui {

CMemory::CMemory(AppContext& context, LauncherMessages& launcher)
    : context_(context), launcher_(launcher) {
    setWindowTitle(QStringLiteral("Memory / Asm Editor"));
    resize(640, 480);
}

CMemory::~CMemory() {
    // Never leave the game frozen behind the program's exit.
    if (holdsPsx) ReleaseConsole();
}

void CMemory::ReleaseConsole() {
    if (CheckInGame(context_.link, context_.shell, false, false)) context_.link.Resume();
}

void CMemory::hideEvent(QHideEvent* event) {
    // Hidden by the program (closed), not minimised: the game runs on.
    if (!event->spontaneous()) ReleaseConsole();
    QMainWindow::hideEvent(event);
}

void CMemory::ShowAddress(std::uint32_t) {
    raise();
    activateWindow();
    if (!holdsPsx) context_.link.Resume();
}

void CMemory::closeEvent(QCloseEvent* event) {
    event->ignore();
    launcher_.OnMemEditClosed();
}

}  // namespace tavik::gui
