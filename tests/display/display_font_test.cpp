// The display font: its default, the fixed-pitch font dialog and the stored description.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTimer>

#include <optional>
#include <vector>

#include "display/gui/display_font.h"
#include "display/memory_settings.h"

namespace tavik::gui {
namespace {

// A font counts as fixed pitch when 'i' and 'W' advance equally and so do '0' and '.'; any
// mismatch counts as proportional.
bool IsFixedPitch(const QFont& font) {
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(QLatin1Char('i')) ==
               metrics.horizontalAdvance(QLatin1Char('W')) &&
           metrics.horizontalAdvance(QLatin1Char('0')) ==
               metrics.horizontalAdvance(QLatin1Char('.'));
}

// The test needs kCjkMonoFamily installed. QFontInfo reports the family actually matched, so a
// silent fallback to another font fails the test.
TEST(DisplayFontTest, DefaultIsTheJapaneseMonospaceFont) {
    ASSERT_TRUE(QFontDatabase::hasFamily(QString::fromUtf8(kCjkMonoFamily)))
        << "the fonts-noto-cjk package is missing (scripts/deps.sh installs it)";
    const QFont font = DefaultDisplayFont();
    EXPECT_EQ(QFontInfo(font).family(), QString::fromUtf8(kCjkMonoFamily));
    EXPECT_TRUE(IsFixedPitch(font));
    const QFontMetrics metrics(font);
    // Each listed character must be covered by the font itself.
    for (QChar c : QStringLiteral("背景逆アセンブル（通常）"))
        EXPECT_TRUE(metrics.inFontUcs4(c.unicode())) << static_cast<int>(c.unicode());
    // A CJK glyph takes two columns of the hex layout.
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("背")),
              2 * metrics.horizontalAdvance(QLatin1Char('0')));
    // The cell width is the advance of '0' and its height is at least the line height; both must
    // fall within kCharWidthRange and kCharHeightRange.
    const CharCell cell = MeasureCharCell(font);
    EXPECT_EQ(cell.width, metrics.horizontalAdvance(QLatin1Char('0')));
    EXPECT_GE(cell.height, metrics.height());
    EXPECT_TRUE(kCharWidthRange.Contains(cell.width) && kCharHeightRange.Contains(cell.height));
}

TEST(DisplayFontTest, WithoutTheJapaneseFontTheDesktopsFixedFontServes) {
    // Passing false asks for the font without the CJK family, and the test expects the desktop's
    // fixed font.
    const QFont font = DefaultDisplayFont(false);
    EXPECT_EQ(font.family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    EXPECT_TRUE(IsFixedPitch(font));
}

TEST(DisplayFontTest, CharacterCellStaysInTheLayoutsRange) {
    // 1 and 190 pixels are extremes, and the test expects the measured cell inside the ranges even
    // there.
    for (int pixels : {1, 13, 190}) {
        QFont font = DefaultDisplayFont();
        font.setPixelSize(pixels);
        const CharCell cell = MeasureCharCell(font);
        EXPECT_TRUE(kCharWidthRange.Contains(cell.width)) << pixels << ": " << cell.width;
        EXPECT_TRUE(kCharHeightRange.Contains(cell.height)) << pixels << ": " << cell.height;
    }
}

TEST(DisplayFontTest, TheFontDialogListsFixedPitchFontsFromTheCurrentOne) {
    QFont current = DefaultDisplayFont();
    current.setPixelSize(17);
    std::vector<FontRequest> requests;
    QFont picked(QStringLiteral("DejaVu Sans Mono"));
    picked.setPixelSize(15);
    std::optional<QFont> answer = picked;
    // The fake chooser records each request and returns `answer` instead of showing a dialog.
    FontChooser fake = [&](const FontRequest& request, QWidget*) {
        requests.push_back(request);
        return answer;
    };

    // ChooseDisplayFont passes the current 17-pixel font as the initial font, asks for monospaced
    // fonts only and returns the chooser's answer unchanged.
    EXPECT_EQ(ChooseDisplayFont(current, nullptr, fake), picked);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].initial, current);
    EXPECT_TRUE(requests[0].options.testFlag(QFontDialog::MonospacedFonts));
    EXPECT_FALSE(requests[0].options.testFlag(QFontDialog::ProportionalFonts));

    // An empty answer means cancel, and ChooseDisplayFont then returns nullopt.
    answer.reset();  // the user cancels
    EXPECT_FALSE(ChooseDisplayFont(current, nullptr, fake).has_value());
}

TEST(DisplayFontTest, TheSystemChooserHandsTheRestrictionToTheDialog) {
    const FontRequest request = DisplayFontRequest(DefaultDisplayFont());
    QFontDialog::FontDialogOptions seen;
    QFont shown;
    // A zero-delay timer fires once the modal dialog's event loop is running. It reads the
    // dialog's options and font, then rejects the dialog so the blocking call returns.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = dialog->options();
        shown = dialog->currentFont();
        dialog->reject();
    });
    // The rejection makes the system chooser return nullopt.
    EXPECT_FALSE(SystemFontChooser()(request, nullptr).has_value());
    EXPECT_TRUE(seen.testFlag(QFontDialog::MonospacedFonts));
    EXPECT_EQ(shown.family(), request.initial.family());
}

// Fields Qt does not use get fixed non-default values, so the round trip can show they are carried
// over from the base record.
LogFont Stored(int height, int weight, std::uint8_t italic, const char* face) {
    LogFont font;
    font.lfHeight = height;
    font.lfWidth = 7;
    font.lfEscapement = 900;
    font.lfWeight = weight;
    font.lfItalic = italic;
    font.lfCharSet = 128;
    font.lfOutPrecision = 3;
    font.lfClipPrecision = 2;
    font.lfQuality = 1;
    font.lfPitchAndFamily = 49;
    font.lfFaceName = face;
    return font;
}

// Heights of -16 and 14 both give that many pixels, and 0 gives the default size. Weight 700 is
// bold, while 400 and 0 are normal; any nonzero italic byte, 255 included, is italic.
TEST(DisplayFontTest, StoredFontMapsToTheQtFont) {
    const struct {
        LogFont stored;
        int pixels;
        QFont::Weight weight;
        bool italic;
    } cases[] = {
        {Stored(-16, 700, 1, "DejaVu Sans Mono"), 16, QFont::Bold, true},
        {Stored(14, 400, 0, "Noto Sans Mono CJK JP"), 14, QFont::Normal, false},
        {Stored(0, 0, 255, "DejaVu Sans Mono"), DefaultDisplayFont().pixelSize(), QFont::Normal,
         true},
    };
    for (const auto& c : cases) {
        const QFont font = FontFromLogFont(c.stored);
        EXPECT_EQ(font.family(), QString::fromStdString(c.stored.lfFaceName));
        EXPECT_EQ(font.pixelSize(), c.pixels) << c.stored.lfHeight;
        EXPECT_EQ(font.weight(), c.weight) << c.stored.lfWeight;
        EXPECT_EQ(font.italic(), c.italic);
        EXPECT_FALSE(font.underline());
        EXPECT_FALSE(font.strikeOut());
        // Back to the same record, fields Qt has no use for included.
        EXPECT_EQ(LogFontFromFont(font, c.stored), c.stored) << c.stored.lfFaceName;
    }
    // Nonzero underline and strike-out bytes set those attributes.
    LogFont lined = Stored(-12, 400, 0, "DejaVu Sans Mono");
    lined.lfUnderline = 1;
    lined.lfStrikeOut = 1;
    const QFont font = FontFromLogFont(lined);
    EXPECT_TRUE(font.underline());
    EXPECT_TRUE(font.strikeOut());
}

TEST(DisplayFontTest, APickedFontKeepsTheStoredFieldsItDoesNotSet) {
    const LogFont stored = Stored(-16, 400, 0, "Noto Sans Mono CJK JP");
    QFont picked(QStringLiteral("DejaVu Sans Mono"));
    picked.setPixelSize(20);
    picked.setWeight(QFont::Bold);
    picked.setUnderline(true);
    // The picked face, a negative pixel height (-20), weight 700 and underline replace the stored
    // values; every other field comes from `stored`.
    const LogFont result = LogFontFromFont(picked, stored);

    LogFont expected = stored;
    expected.lfFaceName = "DejaVu Sans Mono";
    expected.lfHeight = -20;
    expected.lfWeight = 700;
    expected.lfUnderline = 1;
    EXPECT_EQ(result, expected);
    EXPECT_TRUE(IsUsableLogFont(result));

    // A point-sized font (as some dialogs return) is stored in pixels.
    QFont points(QStringLiteral("DejaVu Sans Mono"));
    points.setPointSize(12);
    // The stored height is the negative of the pixel size Qt resolves for 12 points, and reading
    // it back gives that pixel size.
    const LogFont fromPoints = LogFontFromFont(points, DefaultLogFontBase());
    EXPECT_EQ(-fromPoints.lfHeight, QFontInfo(points).pixelSize());
    EXPECT_EQ(FontFromLogFont(fromPoints).pixelSize(), QFontInfo(points).pixelSize());
}

TEST(DisplayFontTest, TheDefaultFontDescribesItselfAsAUsableRecord) {
    // DefaultLogFontBase supplies charset 128 and pitch-and-family 49, and the record maps back to
    // the same default font.
    const LogFont stored = LogFontFromFont(DefaultDisplayFont(), DefaultLogFontBase());
    EXPECT_TRUE(IsUsableLogFont(stored));
    EXPECT_EQ(stored.lfCharSet, 128);
    EXPECT_EQ(stored.lfPitchAndFamily, 49);
    EXPECT_EQ(FontFromLogFont(stored), DefaultDisplayFont());
}

}  // namespace
}  // namespace tavik::gui
