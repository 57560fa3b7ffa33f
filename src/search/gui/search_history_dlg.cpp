/*
 * Lists one HistoryLine per record and reports the chosen row. In select mode, OK needs a selected
 * row. Otherwise OK always closes, with selectedIndex -1 when no row is selected.
 */
#include "search/gui/search_history_dlg.h"

#include <QListWidget>

#include "search/gui/code_search_ids.h"
#include "search/history_text.h"
#include "search/search_messages.h"

namespace tavik::gui {

CSearchHistoryDlg::CSearchHistoryDlg(Shell& shell, std::span<const HistoryRecord> history,
                                     bool selectMode, QWidget* parent)
    : TemplateDialog(shell, parent,
                     QString::fromUtf8(selectMode ? kSelectSnapshotCaption : kHistoryCaption), 166,
                     129),
      selectMode_(selectMode) {
    list_ = Place(new QListWidget(this), IDC_HISTORY_LIST, 7, 7, 152, 96);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    PlaceOkCancel(30, 108, 86, 108);
    // Inserted at the end in record order, so line k is record k.
    for (std::size_t k = 0; k < history.size(); ++k)
        list_->addItem(QString::fromStdString(HistoryLine(static_cast<int>(k), history[k])));
    // A double click goes through accept, so select mode's check still applies.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
}

bool CSearchHistoryDlg::Validate() {
    // A current item can exist without being selected, so both are tested; a row counts only when
    // it is really selected.
    selected_ = list_->currentItem() != nullptr && list_->currentItem()->isSelected()
                    ? list_->currentRow()
                    : -1;
    if (selectMode_ && selected_ < 0) {
        Complain(kNothingSelected);
        return false;
    }
    return true;
}

}  // namespace tavik::gui
