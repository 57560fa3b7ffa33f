// The Colors dialog through its controls, with a scripted colour chooser.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <deque>
#include <optional>
#include <vector>

#include "display/gui/color_convert.h"
#include "display/gui/color_preview.h"
#include "display/gui/colors_dlg.h"
#include "display/gui/display_ids.h"
#include "gui_common/widget_ids.h"

namespace tavik::gui {
namespace {

// Members initialise in declaration order, so table, offered and answers exist before the dialog
// that references the table and whose chooser captures `this`.
struct ColorsDlgTest : ::testing::Test {
    ColorTable table;
    std::vector<ColorRef> offered;                // the colour each chooser call started with
    std::deque<std::optional<ColorRef>> answers;  // what the user picks; empty: cancels
    // The scripted chooser records the colour it was offered and pops the next answer; an empty
    // queue or an empty optional means the user cancelled.
    CColorsDlg dialog{table, [this](ColorRef initial, QWidget* parent) {
                          // The dialog must parent the chooser to itself.
                          EXPECT_EQ(parent, &dialog);
                          offered.push_back(initial);
                          if (answers.empty()) return std::optional<ColorRef>();
                          auto answer = answers.front();
                          answers.pop_front();
                          return answer;
                      }};

    // Showing the dialog and waiting for exposure lets grab() paint it and lets key clicks reach
    // the controls.
    ColorsDlgTest() {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    QComboBox* Combo(int id) { return dialog.findChild<QComboBox*>(IdName(id)); }
    QPushButton* Button(int id) { return dialog.findChild<QPushButton*>(IdName(id)); }
    ColorPreview* Preview() { return dialog.findChild<ColorPreview*>(IdName(IDC_COLOR_PREVIEW)); }
    static QStringList Texts(QComboBox* combo) {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
        return texts;
    }
    // Picks an entry the way a keyboard user does: focus, then arrow keys.
    static void StepTo(QComboBox* combo, int index) {
        // Focus comes first so arrow keys go to the combo; each key moves one entry, so the loops
        // stop on the target index.
        combo->setFocus();
        while (combo->currentIndex() < index) QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > index) QTest::keyClick(combo, Qt::Key_Up);
    }
    // This is an exact colour match over every pixel, so antialiased edges that blend colours do
    // not count.
    static bool Contains(const QImage& image, const QColor& color) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == color) return true;
        return false;
    }
    // The colours the preview box shows inside its sample area.
    QImage SampleImage() {
        // grab() returns device pixels while SampleArea is logical, so the rectangle is scaled:
        // area (10,20) of size 100x30 at ratio 2 copies (20,40) of size 200x60.
        const QImage box = Preview()->grab().toImage();
        const qreal scale = box.devicePixelRatio();
        const QRect area = Preview()->SampleArea();
        return box.copy(QRect(area.topLeft() * scale, area.size() * scale));
    }
};

// The dialog opens on Dump and lists its two items; Cancel shows but is disabled.
TEST_F(ColorsDlgTest, OpensOnTheFirstGroupAndItem) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Colors"));
    EXPECT_EQ(Texts(Combo(IDC_COLOR_GROUP)),
              QStringList({QStringLiteral("ダンプリスト"), QStringLiteral("逆アセンブル"),
                           QStringLiteral("レジスタリスト"), QStringLiteral("ウォッチ"),
                           QStringLiteral("リザルト")}));
    EXPECT_EQ(Combo(IDC_COLOR_GROUP)->currentIndex(), 0);
    EXPECT_EQ(Texts(Combo(IDC_COLOR_ITEM)),
              QStringList({QStringLiteral("背景"), QStringLiteral("文字")}));
    EXPECT_EQ(Combo(IDC_COLOR_ITEM)->currentIndex(), 0);
    EXPECT_EQ(Button(IDC_CHOOSE_COLOR)->text(), QStringLiteral("&Choose Color"));
    EXPECT_EQ(Preview()->title(), QStringLiteral("Preview"));
    EXPECT_EQ(Button(IDOK)->text(), QStringLiteral("OK"));
    EXPECT_TRUE(Button(IDOK)->isEnabled());
    EXPECT_EQ(Button(IDCANCEL)->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(Button(IDCANCEL)->isVisible());
    EXPECT_FALSE(Button(IDCANCEL)->isEnabled());
}

TEST_F(ColorsDlgTest, ChooseColorChangesTheSelectedItemInPlace) {
    StepTo(Combo(IDC_COLOR_GROUP), 1);
    // Changing group refills the item list (9 Disassembly items) and resets the item to 0.
    EXPECT_EQ(Combo(IDC_COLOR_ITEM)->count(), 9);
    EXPECT_EQ(Combo(IDC_COLOR_ITEM)->currentIndex(), 0);
    StepTo(Combo(IDC_COLOR_ITEM), 5);
    EXPECT_EQ(Combo(IDC_COLOR_ITEM)->currentText(), QStringLiteral("ジャンプ命令"));
    EXPECT_EQ(dialog.CurrentGroup(), 1);
    EXPECT_EQ(dialog.CurrentItem(), 5);

    answers.push_back(0x123456);
    QTest::mouseClick(Button(IDC_CHOOSE_COLOR), Qt::LeftButton);
    // The chooser starts from item 5's built-in 0xC00000. The answer goes into the table at once,
    // with no OK, and into the preview sample.
    ASSERT_EQ(offered, std::vector<ColorRef>{0xC00000});
    EXPECT_EQ(table.Color(ColorGroupId::Disassembly, 5), 0x123456u);
    EXPECT_TRUE(Contains(SampleImage(), ToQColor(0x123456)))
        << "the sample is not in the new colour";

    // The next choice starts from the new colour; cancelling it keeps it.
    QTest::mouseClick(Button(IDC_CHOOSE_COLOR), Qt::LeftButton);
    // With no answers queued, the second call cancels: it was offered 0x123456, and the table
    // keeps that colour.
    ASSERT_EQ(offered, (std::vector<ColorRef>{0xC00000, 0x123456}));
    EXPECT_EQ(table.Color(ColorGroupId::Disassembly, 5), 0x123456u);

    // Another group starts again at its background; nothing else changed.
    StepTo(Combo(IDC_COLOR_GROUP), 4);
    EXPECT_EQ(Combo(IDC_COLOR_ITEM)->count(), 4);
    EXPECT_EQ(dialog.CurrentItem(), 0);
    // A fresh ColorTable holds the built-in colours, and every item except group 1 item 5 must
    // still match it.
    const ColorTable untouched;
    for (std::size_t g = 0; g < untouched.Groups().size(); ++g) {
        for (std::size_t i = 0; i < untouched.Groups()[g].items.size(); ++i) {
            if (g == 1 && i == 5) continue;
            EXPECT_EQ(table.Groups()[g].items[i].color, untouched.Groups()[g].items[i].color)
                << g << "/" << i;
        }
    }
}

TEST_F(ColorsDlgTest, TheBackgroundItemShowsOnlyTheFill) {
    // With the background item selected, every pixel of the sample area is the fill colour.
    StepTo(Combo(IDC_COLOR_GROUP), 4);  // リザルト: dark blue background
    const QImage empty = SampleImage();
    ASSERT_FALSE(empty.isNull());
    const QColor background = ToQColor(0xA80000);
    // ColorRef stores blue in its high byte, so 0xA80000 becomes QColor(0, 0, 0xA8).
    EXPECT_EQ(background, QColor(0, 0, 0xA8));
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x)
            ASSERT_EQ(empty.pixelColor(x, y), background) << x << "," << y;
    // The fill stays inside the box: its corner shows the dialog.
    EXPECT_NE(Preview()->grab().toImage().pixelColor(0, 0), background);

    // The selected text item draws its sample over the same background,
    // starting 8 pixels in.
    StepTo(Combo(IDC_COLOR_ITEM), 3);
    // Item 3 draws text over the background: some pixels differ, none lie left of 8 logical
    // pixels, and the bottom-right pixel is still background.
    const QImage sample = SampleImage();
    int inked = 0;
    for (int y = 0; y < sample.height(); ++y)
        for (int x = 0; x < sample.width(); ++x) {
            if (sample.pixelColor(x, y) == background) continue;
            ++inked;
            // The image is in device pixels, so the 8-pixel origin is scaled by the ratio.
            EXPECT_GE(x, 8 * sample.devicePixelRatio()) << "ink left of the text origin";
        }
    EXPECT_GT(inked, 0);
    EXPECT_EQ(sample.pixelColor(sample.width() - 1, sample.height() - 1), background);
}

TEST_F(ColorsDlgTest, ChangingTheBackgroundRepaintsEveryItemOfTheGroup) {
    // Dump's background is set to green and then its text item is selected. The sample's top-left
    // pixel is green, so text items paint over the group's current background.
    answers.push_back(0x00FF00);
    QTest::mouseClick(Button(IDC_CHOOSE_COLOR), Qt::LeftButton);
    EXPECT_EQ(table.Color(ColorGroupId::Dump, kBackgroundItem), 0x00FF00u);
    StepTo(Combo(IDC_COLOR_ITEM), 1);
    const QImage sample = SampleImage();
    EXPECT_EQ(sample.pixelColor(0, 0), QColor(0, 0xFF, 0));
}

// Escape ends the dialog as Accepted, not Rejected, and the chosen colour stays in the table;
// Cancel is disabled throughout.
TEST_F(ColorsDlgTest, EscapeEndsTheDialogAsOkAndKeepsTheChange) {
    answers.push_back(0x0000FF);
    QTest::mouseClick(Button(IDC_CHOOSE_COLOR), Qt::LeftButton);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(table.Color(ColorGroupId::Dump, kBackgroundItem), 0x0000FFu);
}

// A ColorRef holds red in its low byte, green next and blue above. So 0x54FCFC maps to
// QColor(0xFC, 0xFC, 0x54), and FromQColor maps each case back.
TEST(ColorConvertTest, ColourWordsAreBlueGreenRed) {
    const struct {
        ColorRef word;
        QColor color;
    } cases[] = {
        {0x0000FF, QColor(255, 0, 0)},
        {0x00C000, QColor(0, 0xC0, 0)},
        {0xC00000, QColor(0, 0, 0xC0)},
        {0x54FCFC, QColor(0xFC, 0xFC, 0x54)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToQColor(c.word), c.color) << std::hex << c.word;
        EXPECT_EQ(FromQColor(c.color), c.word) << std::hex << c.word;
    }
}

}  // namespace
}  // namespace tavik::gui
