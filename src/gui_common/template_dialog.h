#pragma once

#include <string>

#include <QDialog>

#include "gui_common/dialog_units.h"
#include "gui_common/widget_ids.h"
#include "platform/shell.h"

class QComboBox;
class QPushButton;

namespace tavik::gui {

// A combo box's template height is that of its dropped-down list: the closed
// box, about 12 units, then a row per line of the dialog font, 8 units.
inline constexpr int kClosedComboBox = 12;
inline constexpr int kComboListRow = 8;
constexpr int ComboListHeight(int rows) {
    return kClosedComboBox + rows * kComboListRow;
}

// A small modal dialog as its template lays it out: a fixed size in dialog
// units, controls named after their IDs, OK (the default button) and Cancel,
// and a check on OK that may keep the dialog open.
class TemplateDialog : public QDialog {
    Q_OBJECT
  public:
    // A dialog whose check never has anything to say.
    TemplateDialog(QWidget* parent, const QString& caption, int widthDlu, int heightDlu);
    // A dialog whose check tells the user what is wrong through `shell`.
    TemplateDialog(Shell& shell, QWidget* parent, const QString& caption, int widthDlu,
                   int heightDlu);

    void accept() override;

  protected:
    struct OkCancel {
        QPushButton* ok;
        QPushButton* cancel;
    };

    // Reads and checks the fields; false keeps the dialog open.
    virtual bool Validate() { return true; }
    // An input message in a "Tavik" box (the dialog must have a shell).
    void Complain(const std::string& text, MessageIcon icon = MessageIcon::None);
    // Places a widget at a template position and names it after its ID (0: unnamed).
    template <typename W>
    W* Place(W* widget, int id, int x, int y, int width, int height) {
        widget->setGeometry(DluRect(x, y, width, height));
        if (id != 0) widget->setObjectName(IdName(id));
        return widget;
    }
    // A combo box at its template list height: the box gets its own natural
    // height, so it covers nothing below it, and the list shows as many rows
    // as that height holds.
    enum class ComboKind { DropDownList, WithEdit };
    QComboBox* PlaceComboBox(ComboKind kind, int id, int x, int y, int width, int listHeight);
    // OK runs the check, Cancel rejects.
    OkCancel PlaceOkCancel(int okX, int okY, int cancelX, int cancelY, int width = 50,
                           int height = 14);

  private:
    Shell* shell_ = nullptr;
};

}  // namespace tavik::gui
