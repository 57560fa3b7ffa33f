#pragma once

#include <cstdint>

#include <QMainWindow>

#include "context/app_context.h"
#include "context/launcher_messages.h"

namespace tavik::gui {

// The Memory / Asm Editor frame window. While open it holds the console
// frozen (holdsPsx); closing hides it and lets the game run on.
class CMemory : public QMainWindow {
    Q_OBJECT
  public:
    CMemory(AppContext& context, LauncherMessages& launcher);
    ~CMemory() override;

    void ShowAddress(std::uint32_t address);

    int holdsPsx = 0;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void ReleaseConsole();

    AppContext& context_;
    LauncherMessages& launcher_;
};

}  // namespace tavik::gui
