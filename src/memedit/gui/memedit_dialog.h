#pragma once

#include <QDialog>

#include "gui_common/dialog_units.h"
#include "gui_common/widget_ids.h"
#include "platform/shell.h"

namespace tavik::gui {

// A small modal dialog laid out in dialog units, with OK (default) and
// Cancel, whose OK runs a check that may keep the dialog open.
class MemeditDialog : public QDialog {
    Q_OBJECT
  public:
    MemeditDialog(Shell& shell, QWidget* parent, const QString& caption, int widthDlu,
                  int heightDlu);

    void accept() override;

  protected:
    // Reads the fields; false keeps the dialog open.
    virtual bool Validate() { return true; }
    // An input message in a "Tavik" box.
    void Complain(const char* text);
    // Places a widget at a template position, named after its ID (0: unnamed).
    template <typename W>
    W* Place(W* widget, int id, int x, int y, int width, int height) {
        widget->setGeometry(DluRect(x, y, width, height));
        if (id != 0) widget->setObjectName(IdName(id));
        return widget;
    }
    void PlaceOkCancel(int okX, int okY, int cancelX, int cancelY);

    Shell& shell_;
};

}  // namespace tavik::gui
