/*
 * A colour line edit that accepts six hex digits, or eight with alpha, behind a "#" label drawn
 * over its left edge. setColor writes the colour's name without its "#" while signals are blocked.
 * The left text margin is recomputed on show and on style change, so typed text starts just after
 * the label.
 */
#include "fluentqt/extra/hexcolorlineedit.h"

#include "fluentqt/extra/colorhsv.h"

#include <QLabel>
#include <QRegularExpressionValidator>
#include <QEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace FluentQt {

HexColorLineEdit::HexColorLineEdit(const QColor &color, QWidget *parent, bool alphaEnabled)
    : ColorLineEdit(0, parent)
    , m_alphaEnabled(alphaEnabled)
    , m_prefixLabel(new QLabel(QStringLiteral("#"), this))
{
    // The old validator is read before the new one is installed and deleted only afterwards, so
    // the edit always has a validator set.
    const QValidator *old = validator();
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(alphaEnabled ? QStringLiteral("[A-Fa-f0-9]{8}") : QStringLiteral("[A-Fa-f0-9]{6}")), this));
    delete old;
    // Start margins: 4 on the left until fitTextAfterPrefix measures the label, and 33 on the
    // right.
    setTextMargins(4, 0, 33, 0);
    m_prefixLabel->setObjectName(QStringLiteral("prefixLabel"));
    // Clicks pass through the "#" label to the edit beneath it.
    m_prefixLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_prefixLabel->move(7, 2);
    setColor(color);
}

void HexColorLineEdit::fitTextAfterPrefix()
{
    m_prefixLabel->resize(m_prefixLabel->sizeHint().width(), m_prefixLabel->height());
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int contentsLeft = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).left();
    // The label's x of 7, plus its inner left edge, plus the width of "#", plus a 2-pixel gap. If
    // "#" is 7 pixels wide with no padding and the contents start at x = 2, prefixEnd is 16 and
    // the left margin becomes 14.
    const int prefixEnd = m_prefixLabel->x() + m_prefixLabel->contentsRect().left()
        + m_prefixLabel->fontMetrics().horizontalAdvance(m_prefixLabel->text()) + 2;
    const QMargins margins = textMargins();
    // Only the left margin changes, and it never drops below 4.
    setTextMargins(std::max(4, prefixEnd - contentsLeft), margins.top(), margins.right(), margins.bottom());
}

void HexColorLineEdit::showEvent(QShowEvent *event)
{
    ColorLineEdit::showEvent(event);
    fitTextAfterPrefix();
}

void HexColorLineEdit::changeEvent(QEvent *event)
{
    ColorLineEdit::changeEvent(event);
    // Only a visible edit is refitted here; a hidden one is fitted when showEvent runs.
    if (event->type() == QEvent::StyleChange && isVisible())
        fitTextAfterPrefix();
}

void HexColorLineEdit::setColor(const QColor &color)
{
    // Blocks this edit's signals so the programmatic setText emits no text-change signals.
    const QSignalBlocker blocker(this);
    // name returns "#aarrggbb" or "#rrggbb"; mid(1) drops the "#" that the label already shows, so
    // opaque red becomes "ff0000".
    setText(normalizedColor(color).name(colorFormat()).mid(1));
}

} // namespace FluentQt

#include "moc_hexcolorlineedit.cpp"
