/*
 * A combo box whose size comes only from minimumContentsLength, whose popup opens at least as wide
 * as its longest item, and whose closed face can show a shortened name. showPopup sets the view's
 * minimum width from PopupWidth just before Qt opens it. paintEvent draws the style's frame and
 * arrow itself, then the label with ShownText in place of the current text, so the item text is
 * never changed.
 */
#include "gui/PageList.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QtMath>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace ostrel {

PageList::PageList(QWidget* parent) : QComboBox(parent) {
    // A list takes the focus by a click or the keyboard, never by the wheel passing over it.
    setFocusPolicy(Qt::StrongFocus);
}

int PageList::PopupWidth() const {
    // The items are measured in the view's font, the one the popup draws them in.
    const QFontMetrics metrics(view()->font());
    int longest = 0;
    for (int i = 0; i < count(); ++i) longest = std::max(longest, metrics.horizontalAdvance(itemText(i)));
    constexpr int ItemMargins = 16;
    // A scroll bar appears only when there are more items than the popup shows. For example, with
    // a longest item of 180 pixels and a 16-pixel scroll bar, the popup is 180 + 16 + 16 = 212
    // wide, unless the box itself is wider.
    const int scrollBar = count() > maxVisibleItems() ? view()->verticalScrollBar()->sizeHint().width() : 0;
    return std::max(width(), longest + ItemMargins + scrollBar);
}

QSize PageList::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    constexpr int IconGap = 4;
    constexpr int MinimumTextHeight = 14;
    // The items take no part, so adding or renaming items never changes the box's size.
    QSize contents(minimumContentsLength() * metrics.horizontalAdvance(QLatin1Char('X')) + iconSize().width() + IconGap,
                   std::max({qCeil(QFontMetricsF(metrics).height()), MinimumTextHeight, iconSize().height()}) + 2);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
}

// Layouts can never squeeze the box below its hint.
QSize PageList::minimumSizeHint() const { return sizeHint(); }

void PageList::showPopup() {
    view()->setMinimumWidth(PopupWidth());
    QComboBox::showPopup();
}

QString PageList::ShownText() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    constexpr int TextMargins = 2;
    // This is the edit field's width less a small text margin.
    const int room = field.width() - TextMargins;
    const QString text = currentText();
    if (fontMetrics().horizontalAdvance(text) <= room) return text;
    // Cut, two names that start alike would read the same ("Gauss Rifle ..." for weapons 0 and 1):
    // the item's number in front tells them apart.
    const QString number = QString("[%1] ").arg(currentIndex());
    return number + fontMetrics().elidedText(text, Qt::ElideRight, room - fontMetrics().horizontalAdvance(number));
}

void PageList::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // The frame is drawn first with the real text. Only the label then gets the shortened one.
    option.currentText = ShownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace ostrel
