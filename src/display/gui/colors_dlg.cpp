/*
 * Runs the Colors dialog over a ColorTable. Two combo boxes choose a group and an item, and Choose
 * Color asks the chooser for a new colour and writes it into the table at once. Each change
 * repaints the preview. group_ and item_ follow the selection; refilling the item list resets
 * item_ to 0 with the list's signals blocked.
 */
#include "display/gui/colors_dlg.h"

#include <QColorDialog>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

#include "display/gui/color_convert.h"
#include "display/gui/color_preview.h"
#include "display/gui/display_ids.h"
#include "gui_common/run_modal.h"

namespace tavik::gui {

ColorChooser SystemColorChooser() {
    return [](ColorRef initial, QWidget* parent) -> std::optional<ColorRef> {
        QColorDialog dialog(ToQColor(initial), parent);
        // A cancelled or closed colour dialog yields nullopt, which leaves the table untouched.
        if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
        return FromQColor(dialog.selectedColor());
    };
}

CColorsDlg::CColorsDlg(ColorTable& table, ColorChooser chooser, QWidget* parent)
    : TemplateDialog(parent, QStringLiteral("Colors"), 186, 112),
      table_(table),
      chooser_(std::move(chooser)) {
    groups_ = Place(new QComboBox(this), IDC_COLOR_GROUP, 7, 7, 112, 14);
    items_ = Place(new QComboBox(this), IDC_COLOR_ITEM, 7, 25, 112, 14);
    auto* choose = Place(new QPushButton(QStringLiteral("&Choose Color"), this), IDC_CHOOSE_COLOR,
                         126, 7, 53, 14);
    preview_ = Place(new ColorPreview(this), IDC_COLOR_PREVIEW, 7, 44, 172, 42);
    // Cancel is disabled because every change is already in the table.
    PlaceOkCancel(38, 92, 98, 92).cancel->setEnabled(false);

    // The boxes are filled before the signals are connected below, so these index changes reach no
    // handler; group_ is already 0 to match.
    for (const auto& group : table_.Groups()) groups_->addItem(QString::fromStdString(group.name));
    groups_->setCurrentIndex(0);
    FillItems();
    Redraw();

    // The index changes from the mouse and from the keyboard alike.
    connect(groups_, &QComboBox::currentIndexChanged, this, &CColorsDlg::OnGroupChosen);
    connect(items_, &QComboBox::currentIndexChanged, this, &CColorsDlg::OnItemChosen);
    connect(choose, &QPushButton::clicked, this, &CColorsDlg::OnChooseColor);
}

void CColorsDlg::reject() {
    // Escape and the close box arrive here; accepting makes exec() report OK.
    QDialog::accept();
}

void CColorsDlg::FillItems() {
    // The blocker keeps clear() and addItem from emitting currentIndexChanged, so item_ is set
    // directly below.
    const QSignalBlocker quiet(items_);
    items_->clear();
    for (const auto& item : table_.Groups()[static_cast<std::size_t>(group_)].items)
        items_->addItem(QString::fromStdString(item.name));
    items_->setCurrentIndex(0);
    item_ = 0;
}

void CColorsDlg::OnGroupChosen(int index) {
    // A combo box that is emptied reports -1; ignoring it keeps group_ a usable index.
    if (index < 0) return;
    group_ = index;
    FillItems();
    Redraw();
}

void CColorsDlg::OnItemChosen(int index) {
    if (index < 0) return;
    item_ = index;
    Redraw();
}

void CColorsDlg::OnChooseColor() {
    const ColorRef current = table_.Groups()[static_cast<std::size_t>(group_)]
                                 .items[static_cast<std::size_t>(item_)]
                                 .color;
    // The chooser starts from the item's current colour in the table.
    const auto chosen = chooser_(current, this);
    if (!chosen) return;
    // The table changes at once; Redraw then reads the new colour back from it.
    table_.SetColor(group_, item_, *chosen);
    Redraw();
}

void CColorsDlg::Redraw() {
    // Show decides from item_ whether sample text is drawn or only the background.
    preview_->Show(table_.Groups()[static_cast<std::size_t>(group_)], item_);
}

}  // namespace tavik::gui
