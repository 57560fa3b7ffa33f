#pragma once

#include <functional>
#include <optional>

#include <QFont>
#include <QFontDialog>

#include "display/log_font.h"

class QWidget;

namespace tavik::gui {

// A monospace family with Japanese glyphs (Debian fonts-noto-cjk), so labels
// and comments in Japanese line up with the hex columns.
inline constexpr const char* kCjkMonoFamily = "Noto Sans Mono CJK JP";

// The font of the memory editor and the other text views until the user picks
// one: the CJK monospace family when it is installed, else the desktop's fixed font.
QFont DefaultDisplayFont();
QFont DefaultDisplayFont(bool cjkMonoInstalled);

// What the font dialog is started with. The display needs fixed pitch, so the
// dialog lists monospaced fonts only.
struct FontRequest {
    QFont initial;
    QFontDialog::FontDialogOptions options;
};
FontRequest DisplayFontRequest(const QFont& current);

// Runs a font dialog; nullopt when the user cancels. Tests hand in their own.
using FontChooser = std::function<std::optional<QFont>(const FontRequest&, QWidget* parent)>;
FontChooser SystemFontChooser();

// The Fonts command's dialog, started with the current display font.
std::optional<QFont> ChooseDisplayFont(const QFont& current, QWidget* parent,
                                       const FontChooser& chooser = SystemFontChooser());

// The stored description and the Qt font. Face, pixel height, weight, italic,
// underline and strikeout map across; the other fields have no Qt meaning and
// are carried over from `stored`, so a save writes back what was loaded.
QFont FontFromLogFont(const LogFont& font);
LogFont LogFontFromFont(const QFont& font, const LogFont& stored);
// The fields a font picked without a stored record starts from: normal weight,
// Japanese character set, fixed pitch of the modern family.
LogFont DefaultLogFontBase();

// The character cell of a display font in pixels: the advance of a digit (the
// hex columns are digits; a CJK font's average width counts its wide glyphs)
// and the line height with the external leading.
struct CharCell {
    int width;
    int height;
};
CharCell MeasureCharCell(const QFont& font);

}  // namespace tavik::gui
