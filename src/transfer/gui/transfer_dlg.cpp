#include "transfer/gui/transfer_dlg.h"

#include <QEvent>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

#include "gui_common/qt_shell.h"
#include "gui_common/widget_ids.h"
#include "numbers/hex_address.h"
#include "transfer/memory_transfer.h"

namespace tavik::gui {

using namespace transfer_ids;

namespace {

constexpr const char* kFilter = "All Files (*.*)|*.*|";

// The address fields take what is typed in upper case, as the hex fields of
// the other dialogs show it; the text itself is read on focus loss.
class UpperCase final : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

}  // namespace

CMemLoadDlg::CMemLoadDlg(bool isUpload, PsxAddress start, PsxAddress end, QWidget* parent)
    : QFileDialog(parent), isUpload_(isUpload), startAddress_(start), endAddress_(end) {
    // The address rows need the dialog's own widgets: a desktop dialog has none to add to.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::DontConfirmOverwrite);
    setFileMode(QFileDialog::AnyFile);
    setAcceptMode(isUpload ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setWindowTitle(QString::fromUtf8(isUpload ? "Upload to PSX " : "Save from PSX "));
    setNameFilter(QtFilterFromPairs(kFilter));
    ShowEveryFile();
    // Picking the one filter again would bring the dot back.
    connect(this, &QFileDialog::filterSelected, this, &CMemLoadDlg::ShowEveryFile);

    start_ = AddAddressRow(QStringLiteral("Start Address:"), IDC_START_ADDRESS);
    end_ = AddAddressRow(QStringLiteral("End  Address:"), IDC_END_ADDRESS);
    start_->setText(QString::fromStdString(TransferFieldText(startAddress_)));
    if (isUpload_) {
        end_->setReadOnly(true);
    } else {
        end_->setText(QString::fromStdString(TransferFieldText(endAddress_)));
    }
}

QLineEdit* CMemLoadDlg::AddAddressRow(const QString& label, int id) {
    auto* grid = qobject_cast<QGridLayout*>(layout());
    auto* field = new QLineEdit(this);
    field->setObjectName(IdName(id));
    field->setMaxLength(static_cast<int>(kMaxNumberText));
    field->setValidator(new UpperCase(field));
    field->installEventFilter(this);
    auto* caption = new QLabel(label, this);
    caption->setBuddy(field);
    if (grid != nullptr) {
        const int row = grid->rowCount();
        grid->addWidget(caption, row, 0);
        grid->addWidget(field, row, 1);
    }
    return field;
}

// "*.*" is every file where this filter comes from, but Qt would hide the
// names without a dot: memory images often have none.
void CMemLoadDlg::ShowEveryFile() {
    if (auto* model = findChild<QFileSystemModel*>()) model->setNameFilters({});
}

std::string CMemLoadDlg::fileName() const {
    const QStringList files = selectedFiles();
    return files.isEmpty() ? std::string() : files.first().toStdString();
}

void CMemLoadDlg::ReadField(QLineEdit* field) {
    if (field == end_ && isUpload_) return;
    PsxAddress& address = field == start_ ? startAddress_ : endAddress_;
    address = ReadTransferField(field->text().toStdString(), address);
    field->setText(QString::fromStdString(TransferFieldText(address)));
}

void CMemLoadDlg::accept() {
    // Enter in a field closes the dialog without a focus change: read them here too.
    ReadField(start_);
    ReadField(end_);
    QFileDialog::accept();
}

bool CMemLoadDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && (watched == start_ || watched == end_))
        ReadField(static_cast<QLineEdit*>(watched));
    return QFileDialog::eventFilter(watched, event);
}

}  // namespace tavik::gui
