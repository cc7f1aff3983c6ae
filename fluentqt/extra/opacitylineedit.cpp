/*
 * An opacity edit that accepts whole percents and keeps a "%" label trailing the typed digits,
 * moved on every text change and when shown.
 */
#include "fluentqt/extra/opacitylineedit.h"

#include "fluentqt/extra/colorhsv.h"

#include <QLabel>
#include <QRegularExpressionValidator>

namespace FluentQt {

OpacityLineEdit::OpacityLineEdit(int alpha, QWidget *parent)
    : ColorLineEdit(alphaPercent(alpha), parent)
    , m_suffixLabel(new QLabel(QStringLiteral("%"), this))
{
    // The old validator is deleted only after the new one is installed.
    const QValidator *old = validator();
    // Accepts one or two digits, or exactly 100.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9][0-9]{0,1}|100")), this));
    delete old;
    setTextMargins(4, 0, 33, 0);
    m_suffixLabel->setObjectName(QStringLiteral("suffixLabel"));
    // Only as large as its text and never in the way of clicks on the edit or its clear button.
    m_suffixLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &QLineEdit::textChanged, this, &OpacityLineEdit::updateSuffixPosition);
    updateSuffixPosition();
}

void OpacityLineEdit::updateSuffixPosition()
{
    m_suffixLabel->resize(m_suffixLabel->sizeHint().width(), m_suffixLabel->height());
    // The label sits 18 px past the width of the text in the edit's font.
    m_suffixLabel->move(QFontMetrics(font()).horizontalAdvance(text()) + 18, 2);
}

void OpacityLineEdit::showEvent(QShowEvent *event)
{
    ColorLineEdit::showEvent(event);
    updateSuffixPosition();
}

} // namespace FluentQt

#include "moc_opacitylineedit.cpp"
