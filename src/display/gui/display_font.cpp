#include "display/gui/display_font.h"

#include <algorithm>
#include <cstdlib>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include "display/memory_settings.h"
#include "gui_common/run_modal.h"

namespace tavik::gui {

namespace {

// Near the layout's 8 x 18 cell (7 x 20 in the CJK font). Even, so a CJK glyph
// is exactly two digit columns wide and labels keep the columns straight.
constexpr int kDefaultPixelSize = 14;

constexpr std::uint8_t kShiftJisCharSet = 128;
constexpr std::uint8_t kFixedPitchModern = 0x31;  // FIXED_PITCH | FF_MODERN
constexpr int kNormalWeight = 400;

std::uint8_t Flag(bool on, std::uint8_t stored) {
    // Any non-zero stored value means on; keep it as it was while it agrees.
    if ((stored != 0) == on) return stored;
    return on ? 1 : 0;
}

}  // namespace

QFont DefaultDisplayFont() {
    return DefaultDisplayFont(QFontDatabase::hasFamily(QString::fromUtf8(kCjkMonoFamily)));
}

QFont DefaultDisplayFont(bool cjkMonoInstalled) {
    QFont font = cjkMonoInstalled ? QFont(QString::fromUtf8(kCjkMonoFamily))
                                  : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(kDefaultPixelSize);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

FontRequest DisplayFontRequest(const QFont& current) {
    return {current, QFontDialog::MonospacedFonts};
}

FontChooser SystemFontChooser() {
    return [](const FontRequest& request, QWidget* parent) -> std::optional<QFont> {
        QFontDialog dialog(request.initial, parent);
        dialog.setOptions(request.options);
        if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
        return dialog.selectedFont();
    };
}

std::optional<QFont> ChooseDisplayFont(const QFont& current, QWidget* parent,
                                       const FontChooser& chooser) {
    return chooser(DisplayFontRequest(current), parent);
}

QFont FontFromLogFont(const LogFont& stored) {
    QFont font(QString::fromStdString(stored.lfFaceName));
    // Either sign of the height is taken as pixels: the cell and character
    // heights differ by a pixel or two, less than fonts differ between desktops.
    if (stored.lfHeight != 0)
        font.setPixelSize(std::min(std::abs(stored.lfHeight), kMaxFontPixels));
    else
        font.setPixelSize(kDefaultPixelSize);
    if (stored.lfWeight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::min(stored.lfWeight, kMaxFontWeight)));
    font.setItalic(stored.lfItalic != 0);
    font.setUnderline(stored.lfUnderline != 0);
    font.setStrikeOut(stored.lfStrikeOut != 0);
    // The display lays text out in columns: a missing face must fall back to
    // another fixed-pitch one.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

LogFont LogFontFromFont(const QFont& font, const LogFont& stored) {
    LogFont result = stored;
    result.lfFaceName = font.family().toStdString();
    int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    pixels = std::clamp(pixels, 1, kMaxFontPixels);
    const int storedPixels = stored.lfHeight != 0 ? std::abs(stored.lfHeight) : kDefaultPixelSize;
    if (storedPixels != pixels) result.lfHeight = stored.lfHeight > 0 ? pixels : -pixels;
    const int weight = static_cast<int>(font.weight());
    if (!(stored.lfWeight == 0 && weight == kNormalWeight)) result.lfWeight = weight;
    result.lfItalic = Flag(font.italic(), stored.lfItalic);
    result.lfUnderline = Flag(font.underline(), stored.lfUnderline);
    result.lfStrikeOut = Flag(font.strikeOut(), stored.lfStrikeOut);
    return result;
}

LogFont DefaultLogFontBase() {
    LogFont font;
    font.lfWeight = kNormalWeight;
    font.lfCharSet = kShiftJisCharSet;
    font.lfPitchAndFamily = kFixedPitchModern;
    return font;
}

CharCell MeasureCharCell(const QFont& font) {
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(QLatin1Char('0'));
    const int height = metrics.height() + std::max(0, metrics.leading());
    // Whatever the font reports, the layout divides by these.
    return {std::clamp(width, kCharWidthRange.min, kCharWidthRange.max),
            std::clamp(height, kCharHeightRange.min, kCharHeightRange.max)};
}

}  // namespace tavik::gui
