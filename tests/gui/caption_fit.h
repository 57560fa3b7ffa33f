#pragma once

// Whether every caption of a window shows whole at the font it has.
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <string>
#include <vector>

namespace tavik::test {

namespace detail {

// The room a button's style leaves its caption (past the check box or radio
// indicator, inside the push button's bevel and padding).
inline QRect CaptionArea(const QAbstractButton& button, QStyle::SubElement element) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
        if (push->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
    }
    return button.style()->subElementRect(element, &option, &button);
}

inline std::string Describe(const QWidget& widget, const QString& text, QSize needed, QRect area) {
    return QStringLiteral("%1 \"%2\" (%3): needs %4x%5, has %6x%7")
        .arg(QString::fromLatin1(widget.metaObject()->className()), text, widget.objectName())
        .arg(needed.width())
        .arg(needed.height())
        .arg(area.width())
        .arg(area.height())
        .toStdString();
}

}  // namespace detail

// The captions of `window`'s labels, check boxes, radio buttons and push
// buttons that do not show whole, one line each (empty when all fit).
// Mnemonic '&'s take no room; a word-wrapped label must fit its height.
inline std::vector<std::string> CutCaptions(const QWidget& window) {
    std::vector<std::string> cut;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window)) continue;
        const QFontMetrics metrics(widget->font());
        QString text;
        QRect area;
        QSize needed;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            if (label->text().isEmpty() || label->textFormat() == Qt::RichText) continue;
            text = label->text();
            const int margin = label->margin();
            area = label->contentsRect().adjusted(margin, margin, -margin, -margin);
            if (label->indent() > 0) area.adjust(label->indent(), 0, 0, 0);
            if (label->wordWrap())
                needed = {0, label->heightForWidth(label->width()) - 2 * margin -
                                 (label->height() - label->contentsRect().height())};
            else
                needed = metrics.size(0, text);
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            if (button->text().isEmpty()) continue;
            text = button->text();
            QStyle::SubElement element = QStyle::SE_PushButtonContents;
            if (qobject_cast<const QCheckBox*>(button) != nullptr)
                element = QStyle::SE_CheckBoxContents;
            else if (qobject_cast<const QRadioButton*>(button) != nullptr)
                element = QStyle::SE_RadioButtonContents;
            else if (qobject_cast<const QPushButton*>(button) == nullptr)
                continue;
            area = detail::CaptionArea(*button, element);
            needed = metrics.size(Qt::TextShowMnemonic, text);
        } else {
            continue;
        }
        if (needed.width() > area.width() || needed.height() > area.height())
            cut.push_back(detail::Describe(*widget, text, needed, area));
    }
    return cut;
}

}  // namespace tavik::test
