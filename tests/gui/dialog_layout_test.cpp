// The dialogs with combo boxes as a person sees them: no control covers
// another, every control lies inside its dialog, and each combo box is tall
// enough for its text, however tall the list its template gives it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/gui/colors_dlg.h"
#include "gui/controls.h"
#include "memsearch/gui/find_listing_dlg.h"
#include "navigation/gui/jump_to_address_dlg.h"
#include "support/fake_shell.h"
#include "watch/gui/create_watch_dlg.h"
#include "watch/gui/watch_ids.h"

namespace tavik::gui {
namespace {

std::string Describe(const QWidget& control) {
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(&control)) text = label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) text = button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(&control)) text = group->title();
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QString::fromLatin1(control.metaObject()->className()), control.objectName(), text)
        .toStdString();
}

// Whether `a` and `b` may share pixels: a group box holds controls whole.
bool Holds(const QWidget& a, const QWidget& b) {
    return qobject_cast<const QGroupBox*>(&a) != nullptr && a.geometry().contains(b.geometry());
}

// One line for each control that covers another or reaches out of `dialog`,
// and for each combo box shorter than its text needs.
std::vector<std::string> LayoutFaults(const QWidget& dialog) {
    std::vector<const QWidget*> controls;
    for (const QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && child->isVisibleTo(&dialog)) controls.push_back(child);
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const QWidget& a = *controls[i];
        if (!dialog.rect().contains(a.geometry())) faults.push_back(Describe(a) + " leaves");
        if (qobject_cast<const QComboBox*>(&a) != nullptr &&
            a.height() < a.minimumSizeHint().height())
            faults.push_back(Describe(a) + " is cut: " + std::to_string(a.height()) + " of " +
                             std::to_string(a.minimumSizeHint().height()) + " px");
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const QWidget& b = *controls[j];
            if (a.geometry().intersects(b.geometry()) && !Holds(a, b) && !Holds(b, a))
                faults.push_back(Describe(a) + " / " + Describe(b));
        }
    }
    return faults;
}

TEST(DialogLayout, NoControlCoversAnother) {
    const WatchSlotTable table{};
    const std::array<std::uint32_t, 32> registers{};
    ColorTable colors;
    test::FakeShell shell;
    const JumpSources sources;
    ListingSearchState listing;
    const std::pair<const char*, std::function<std::unique_ptr<QDialog>()>> kDialogs[] = {
        {"Create Observe Window",
         [&] {
             // With a Caetla cartridge the location list holds the registers too.
             return std::make_unique<CCreateWatchDlg>(table, 0x80010000, registers, true);
         }},
        {"Colors", [&] { return std::make_unique<CColorsDlg>(colors); }},
        {"Jump To Address",
         [&] {
             return std::make_unique<CJumpToAddressDlg>(shell, JumpListMode::Absolute, sources);
         }},
        {"Listing search",
         [&] { return std::make_unique<CListingSearchDlg>(listing, 0x80000000, 0x1FFFFF); }},
    };
    for (const auto& [name, make] : kDialogs) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QDialog> dialog = make();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        EXPECT_EQ(LayoutFaults(*dialog), std::vector<std::string>{});
    }
}

TEST(DialogLayout, TheWindowNumberListShowsAllEightWindows) {
    const WatchSlotTable table{};
    CCreateWatchDlg dialog(table, 0x80010000, {}, false);
    auto* number = test::Control<QComboBox>(dialog, watch_ids::IDC_WATCH_NUMBER);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->count(), 8);
    EXPECT_GE(number->maxVisibleItems(), number->count()) << "no scrolling to reach window 8";
}

}  // namespace
}  // namespace tavik::gui
