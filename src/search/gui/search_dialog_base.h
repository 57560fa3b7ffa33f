#pragma once

#include <QDialog>

#include "gui_common/dialog_units.h"
#include "gui_common/widget_ids.h"
#include "platform/shell.h"

class QPushButton;

namespace tavik::gui {

// A small modal dialog laid out in dialog units, with OK and Cancel buttons
// whose OK runs a validation that may keep the dialog open.
class SearchDialogBase : public QDialog {
    Q_OBJECT
  public:
    SearchDialogBase(Shell& shell, QWidget* parent, const QString& caption, int widthDlu,
                     int heightDlu);

    void accept() override;

  protected:
    // Reads and checks the fields; false keeps the dialog open.
    virtual bool Validate() = 0;
    // Shows an input message in a "Tavik" box.
    void Complain(const char* text);
    // Places a widget at a template position and names it after its ID (0: unnamed).
    template <typename W>
    W* Place(W* widget, int id, int x, int y, int width, int height) {
        widget->setGeometry(DluRect(x, y, width, height));
        if (id != 0) widget->setObjectName(IdName(id));
        return widget;
    }
    void PlaceOkCancel(int okX, int okY, int cancelX, int cancelY, int width = 50, int height = 14);

    Shell& shell_;
};

}  // namespace tavik::gui
