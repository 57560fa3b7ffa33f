/*
 * Puts widgets on a CreateWatchForm, which holds all the state. Each user edit calls one form
 * method, and most then call Mirror to rewrite every widget from the form's fields and enabling.
 * Mirror blocks the signals of the combo boxes and scroll bar so that its own updates do not come
 * back as edits. The line edits react only to textEdited, which a programmatic setText does not
 * emit. Validate, at OK, stores the edited slot into the form's table.
 */
#include "watch/gui/create_watch_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>

#include "numbers/hex_address.h"
#include "watch/gui/watch_ids.h"

namespace tavik::gui {

using namespace watch_ids;

namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

void SetText(QLineEdit* edit, const std::string& text) {
    // Rewriting an unchanged text would move the caret the user is typing at.
    if (edit->text() != Text(text)) edit->setText(Text(text));
}

// Nine digits keep any typed value below 10^9, inside a uint32. A value above the maximum still
// reaches TypeInterval and becomes 1.
constexpr int kIntervalDigits = 9;

}  // namespace

CCreateWatchDlg::CCreateWatchDlg(const WatchSlotTable& table, PsxAddress cursor,
                                 const std::array<std::uint32_t, 32>& registers, bool caetla,
                                 QWidget* parent)
    : TemplateDialog(parent, QString::fromUtf8(kCreateWatchCaption), 250, 158),
      form_(table, cursor, registers, caetla) {
    // The combo items exist before Mirror names and selects them. Connect comes after Mirror, so
    // the first setValue on the scroll bar runs no handler.
    BuildControls();
    for (const std::string& item : form_.LocationItems()) location_->addItem(Text(item));
    for (const std::string& item : form_.WindowItems()) number_->addItem(Text(item));
    Mirror();
    Connect();
    number_->setFocus();
}

void CCreateWatchDlg::BuildControls() {
    Place(new QLabel(QStringLiteral("Window number"), this), 0, 7, 9, 80, 8);
    number_ = PlaceComboBox(ComboKind::DropDownList, IDC_WATCH_NUMBER, 92, 7, 150, 100);

    Place(new QLabel(QStringLiteral("Location To monitor"), this), 0, 7, 26, 80, 8);
    location_ = PlaceComboBox(ComboKind::WithEdit, IDC_WATCH_LOCATION, 92, 24, 150, 100);
    // With NoInsert, Enter on typed text adds no list item, so indexes stay aligned with
    // LocationItems for PickLocation.
    location_->setInsertPolicy(QComboBox::NoInsert);
    location_->lineEdit()->setMaxLength(static_cast<int>(kMaxNumberText));

    Place(new QLabel(QStringLiteral("Window Title"), this), 0, 7, 43, 80, 8);
    title_ = Place(new QLineEdit(this), IDC_WATCH_TITLE, 92, 41, 150, 12);
    title_->setMaxLength(static_cast<int>(kWatchTitleBytes));

    Place(new QLabel(QStringLiteral("Ending Offset [400H]"), this), 0, 7, 60, 80, 8);
    endingOffset_ = Place(new QLineEdit(this), IDC_WATCH_ENDING_OFFSET, 92, 58, 50, 12);
    endingOffset_->setMaxLength(static_cast<int>(kMaxNumberText));

    Place(new QGroupBox(QStringLiteral("Data View"), this), 0, 7, 76, 74, 54);
    auto* viewGroup = new QButtonGroup(this);
    const std::array<std::pair<int, const char*>, 3> radios{
        {{IDC_WATCH_BYTE, "Byte"}, {IDC_WATCH_HALF_WORD, "Half Word"}, {IDC_WATCH_WORD, "Word"}}};
    for (std::size_t i = 0; i < radios.size(); ++i) {
        // Button i stands for WatchView i. The group id, the cast in ChooseView and Mirror's
        // views_ index all rely on the order Byte, Half Word, Word.
        views_[i] = Place(new QRadioButton(QString::fromLatin1(radios[i].second), this),
                          radios[i].first, 14, 88 + 13 * static_cast<int>(i), 60, 10);
        viewGroup->addButton(views_[i], static_cast<int>(i));
    }

    Place(new QGroupBox(QStringLiteral("While the game runs"), this), 0, 88, 76, 154, 54);
    autoRefresh_ = Place(new QCheckBox(QStringLiteral("Refresh every"), this),
                         IDC_WATCH_AUTO_REFRESH, 95, 89, 62, 10);
    interval_ = Place(new QLineEdit(this), IDC_WATCH_INTERVAL, 158, 88, 36, 12);
    interval_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(kIntervalDigits)), interval_));
    spin_ = Place(new QScrollBar(Qt::Vertical, this), IDC_WATCH_SPIN, 194, 88, 9, 12);
    spin_->setRange(static_cast<int>(kWatchMinInterval), static_cast<int>(kWatchMaxInterval));
    spin_->setInvertedAppearance(true);  // the upper arrow counts up
    Place(new QLabel(QStringLiteral("x 0.1 s"), this), 0, 206, 90, 34, 8);
    stopOnChange_ = Place(new QCheckBox(QStringLiteral("Stop on change, with a beep"), this),
                          IDC_WATCH_STOP_ON_CHANGE, 95, 108, 140, 10);

    Place(new QPushButton(QStringLiteral("Clear Fields"), this), IDC_WATCH_CLEAR, 7, 138, 60, 14);
    PlaceOkCancel(136, 138, 192, 138);
}

void CCreateWatchDlg::Connect() {
    // activated fires only on a user choice, never on Mirror's setCurrentIndex.
    connect(number_, &QComboBox::activated, this, [this](int index) {
        form_.SelectWindow(index);
        Mirror();
    });
    connect(location_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        form_.TypeLocation(text.toStdString());
        Mirror();
    });
    connect(location_, &QComboBox::activated, this, [this](int index) {
        form_.PickLocation(index);
        Mirror();
    });
    connect(title_, &QLineEdit::textEdited, this, [this](const QString& text) {
        form_.TypeTitle(text.toStdString());
        Mirror();
    });
    // Ending offset, view and stop-on-change touch only fields that no other widget shows, so they
    // skip Mirror; the slot takes them at Store.
    connect(endingOffset_, &QLineEdit::textEdited, this,
            [this](const QString& text) { form_.TypeEndingOffset(text.toStdString()); });
    for (std::size_t i = 0; i < views_.size(); ++i) {
        connect(views_[i], &QRadioButton::clicked, this,
                [this, i] { form_.ChooseView(static_cast<WatchView>(i)); });
    }
    connect(autoRefresh_, &QCheckBox::clicked, this, [this](bool on) {
        form_.SetAutoRefresh(on);
        Mirror();
    });
    connect(stopOnChange_, &QCheckBox::clicked, this,
            [this](bool on) { form_.SetStopOnChange(on); });
    connect(interval_, &QLineEdit::textEdited, this, [this](const QString& text) {
        form_.TypeInterval(text.toStdString());
        Mirror();
    });
    // valueChanged also fires on Mirror's setValue, hence Mirror's blocker on spin_. A user click
    // rewrites the interval text from the position.
    connect(spin_, &QScrollBar::valueChanged, this, [this](int position) {
        form_.SpinInterval(static_cast<std::uint32_t>(position));
        Mirror();
    });
    connect(findChild<QPushButton*>(IdName(IDC_WATCH_CLEAR)), &QPushButton::clicked, this, [this] {
        form_.ClearFields();
        Mirror();
    });
}

void CCreateWatchDlg::Mirror() {
    const WatchFormFields& fields = form_.fields();
    // The blockers last until Mirror returns, so setting index, edit text and value re-enters no
    // handler.
    const QSignalBlocker blockNumber(number_);
    const QSignalBlocker blockLocation(location_);
    const QSignalBlocker blockSpin(spin_);

    const std::vector<std::string> items = form_.WindowItems();
    // Only items whose text differs are rewritten, so the list keeps its items and only their
    // titles change.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (number_->itemText(static_cast<int>(i)) != Text(items[i]))
            number_->setItemText(static_cast<int>(i), Text(items[i]));
    number_->setCurrentIndex(form_.selected());
    // Compared first because setEditText with the same text would move the caret in the location
    // edit the user is typing in.
    if (location_->currentText() != Text(fields.location))
        location_->setEditText(Text(fields.location));
    SetText(title_, fields.title);
    SetText(endingOffset_, fields.endingOffset);
    views_[static_cast<std::size_t>(fields.view)]->setChecked(true);
    autoRefresh_->setChecked(fields.autoRefresh);
    SetText(interval_, fields.interval);
    // Uses SpinPosition rather than the interval text, so empty or invalid text still leaves the
    // bar at a valid position.
    spin_->setValue(static_cast<int>(form_.SpinPosition()));
    stopOnChange_->setChecked(fields.stopOnChange);

    // Enabling is read after the check box's state reached the form, so unchecking it disables
    // interval, spin and stop-on-change at once.
    const WatchFormEnabling enabling = form_.Enabling();
    for (QWidget* field : std::initializer_list<QWidget*>{title_, endingOffset_, autoRefresh_})
        field->setEnabled(enabling.fields);
    for (QRadioButton* radio : views_) radio->setEnabled(enabling.fields);
    for (QWidget* field : std::initializer_list<QWidget*>{interval_, spin_, stopOnChange_})
        field->setEnabled(enabling.refreshOptions);
}

bool CCreateWatchDlg::Validate() {
    // Always true: the form takes whatever the fields hold, having ignored invalid text along the
    // way.
    form_.Accept();
    return true;
}

}  // namespace tavik::gui
