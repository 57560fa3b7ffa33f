#pragma once

#include <functional>
#include <optional>

#include "display/color_table.h"
#include "gui_common/template_dialog.h"

class QComboBox;

namespace tavik::gui {

class ColorPreview;

// Runs a colour dialog started with a colour; nullopt when the user cancels.
// Tests hand in their own.
using ColorChooser = std::function<std::optional<ColorRef>(ColorRef initial, QWidget* parent)>;
ColorChooser SystemColorChooser();

// Colors: picks a group and an item and changes the item's colour in the table
// at once. There is nothing to undo, so the Cancel button stays disabled and
// any way of closing (Escape, the close box) ends the dialog as OK: the caller
// repaints its views after exec() whatever it returns.
class CColorsDlg final : public TemplateDialog {
    Q_OBJECT
  public:
    CColorsDlg(ColorTable& table, ColorChooser chooser = SystemColorChooser(),
               QWidget* parent = nullptr);

    int CurrentGroup() const { return group_; }
    int CurrentItem() const { return item_; }

    void reject() override;

  private:
    void FillItems();
    void OnGroupChosen(int index);
    void OnItemChosen(int index);
    void OnChooseColor();
    void Redraw();

    ColorTable& table_;
    ColorChooser chooser_;
    QComboBox* groups_;
    QComboBox* items_;
    ColorPreview* preview_;
    int group_ = 0;
    int item_ = 0;
};

}  // namespace tavik::gui
