/*
 * Lists the instructions that touch a watched memory cell, one tree row per line the AccessPanel
 * keeps, with row n showing the panel's line n. Watch clears the list, starts the panel watching
 * and starts the timer only when the panel accepts the watch. Each timer tick asks the panel for
 * new hits and refreshes only when it reports some. Refresh copies the panel's texts, title,
 * message and button states into the widgets. Stop and closing halt both the timer and the panel,
 * and the window's place and size reach the profile on destruction only if Watch ever showed it.
 */
#include "writers/gui/writers_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui_common/stored_place.h"
#include "gui_common/widget_ids.h"

namespace tavik::gui {

// Qt::Window makes this a top-level window even with a parent, and the closing Refresh gives the
// title, message and buttons their states before any watch begins.
CWriters::CWriters(AppContext& context, LauncherMessages& launcher, QWidget* parent)
    : QWidget(parent, Qt::Window),
      profile_(context.profile),
      launcher_(launcher),
      panel_(context.link) {
    list_ = new QTreeWidget(this);
    list_->setObjectName(IdName(IDC_WRITERS_LIST));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    QStringList headers;
    // Refresh sets each row's texts by column index, so entry n here heads column n of the panel's
    // LineTexts.
    for (const char* column : kAccessColumns) headers << QString::fromUtf8(column);
    list_->setHeaderLabels(headers);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    message_ = new QLabel(this);
    message_->setObjectName(IdName(IDC_WRITERS_MESSAGE));
    stop_ = new QPushButton(QString::fromUtf8(kStopCaption), this);
    stop_->setObjectName(IdName(IDC_WRITERS_STOP));
    nop_ = new QPushButton(QString::fromUtf8(kMakeNopCode), this);
    nop_->setObjectName(IdName(IDC_WRITERS_NOP));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(message_, 1);
    buttons->addWidget(nop_);
    buttons->addWidget(stop_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    // Without stored values the window opens 560 by 240.
    resize(StoredSize(profile_, kWritersSection, "WindowCX", 560),
           StoredSize(profile_, kWritersSection, "WindowCY", 240));
    // The size is set first, so the stored place is restored for the window at its stored size.
    RestorePlace(*this, StoredPlace(profile_, kWritersSection, "WindowX", "WindowY"));

    timer_ = new QTimer(this);
    timer_->setInterval(AccessPanel::kTickMs);
    connect(timer_, &QTimer::timeout, this, &CWriters::Tick);
    connect(stop_, &QPushButton::clicked, this, &CWriters::Stop);
    connect(nop_, &QPushButton::clicked, this, &CWriters::MakeNopCode);
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { ShowInstruction(list_->indexOfTopLevelItem(item)); });
    // The nop button's state depends on the current row, so every change of selection refreshes.
    connect(list_, &QTreeWidget::currentItemChanged, this, &CWriters::Refresh);
    // Right-clicking makes the row under the cursor current before the menu opens, because
    // MakeNopCode reads CurrentRow; a click on empty space opens no menu.
    connect(list_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        QTreeWidgetItem* item = list_->itemAt(at);
        if (item == nullptr) return;
        list_->setCurrentItem(item);
        QMenu menu(this);
        menu.addAction(QString::fromUtf8(kMakeNopCode), this, &CWriters::MakeNopCode);
        // The position arrives in the viewport's coordinates, the same ones itemAt takes, so it is
        // mapped from the viewport.
        menu.exec(list_->viewport()->mapToGlobal(at));
    });
    Refresh();
}

CWriters::~CWriters() {
    // A window that was never shown leaves the stored place as it found it.
    if (everShown_) SaveSettings();
}

void CWriters::SaveSettings() {
    // Only the normal state's place is kept, so a minimized or maximized window does not overwrite
    // it.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const QRect place = PlaceToStore(*this);
    profile_.writeInt(kWritersSection, "WindowX", place.x());
    profile_.writeInt(kWritersSection, "WindowY", place.y());
    profile_.writeInt(kWritersSection, "WindowCX", place.width());
    profile_.writeInt(kWritersSection, "WindowCY", place.height());
}

void CWriters::Watch(PsxAddress address, int size, AccessKind kind) {
    // The old watch's timer stops and its rows go before the new watch begins; Refresh then adds
    // one row per line of the new watch.
    timer_->stop();
    list_->clear();
    // If the panel refuses the watch, the timer stays off and Refresh shows the panel's message.
    if (panel_.Watch(address, size, kind)) timer_->start();
    Refresh();
    show();
    everShown_ = true;
    raise();
    activateWindow();
}

void CWriters::Tick() {
    // A tick with no new hits leaves the widgets untouched.
    if (panel_.Tick() > 0) Refresh();
}

void CWriters::Stop() {
    timer_->stop();
    // The timer stops first, so no tick reaches the panel after it has stopped.
    panel_.Stop();
    Refresh();
}

void CWriters::MakeNopCode() {
    // With no current row, CurrentRow gives -1 and the panel may give no address, in which case
    // nothing is sent.
    if (const auto address = panel_.LineAddress(CurrentRow())) launcher_.OnMakeNopCode(*address);
}

void CWriters::ShowInstruction(int row) {
    if (const auto address = panel_.LineAddress(row)) launcher_.OnMemEditShowInstruction(*address);
}

int CWriters::CurrentRow() const {
    // This is -1 when no item is current.
    return list_->indexOfTopLevelItem(list_->currentItem());
}

// The lines the list does not have yet are added; every line's texts are
// set again, as each hit changes its count and values.
void CWriters::Refresh() {
    // Rows are only added here, never removed, and Watch's clear is what empties the list.
    const int rows = static_cast<int>(panel_.lines().size());
    while (list_->topLevelItemCount() < rows) list_->addTopLevelItem(new QTreeWidgetItem);
    for (int row = 0; row < rows; ++row) {
        QTreeWidgetItem* item = list_->topLevelItem(row);
        const auto texts = panel_.LineTexts(row);
        for (std::size_t column = 0; column < texts.size(); ++column)
            item->setText(static_cast<int>(column), QString::fromStdString(texts[column]));
    }
    // Before the first line, one is chosen so the keyboard can reach it.
    if (list_->currentItem() == nullptr && rows > 0) list_->setCurrentItem(list_->topLevelItem(0));
    setWindowTitle(QString::fromStdString(panel_.title()));
    message_->setText(QString::fromStdString(panel_.message()));
    // The button states come from the panel on every refresh, so they follow the watch starting
    // and stopping.
    stop_->setEnabled(panel_.stopEnabled());
    nop_->setEnabled(panel_.nopEnabled(CurrentRow()));
}

void CWriters::closeEvent(QCloseEvent* event) {
    // Closing stops the watch, so a hidden window does not keep the panel and timer running.
    Stop();
    QWidget::closeEvent(event);
}

}  // namespace tavik::gui
