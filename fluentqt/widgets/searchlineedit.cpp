/*
 * Extends the line edit with a search button on the right and turns button clicks into
 * searchSignal with the trimmed text or, for empty input, clearSignal.
 */
#include "fluentqt/widgets/searchlineedit.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/lineeditbutton.h"

#include <QHBoxLayout>

namespace FluentQt {

SearchLineEdit::SearchLineEdit(QWidget *parent)
    : LineEdit(parent)
{
    m_searchButton = new LineEditButton(FluentIcon::Search, this);
    hBoxLayout()->addWidget(m_searchButton, 0, Qt::AlignRight);
    storeClearButtonEnabled(true);
    setTextMargins(0, 0, 59, 0);
    connect(m_searchButton, &QAbstractButton::clicked, this, &SearchLineEdit::search);
    connect(clearButton(), &QAbstractButton::clicked, this, &SearchLineEdit::clearSignal);
    setStyleName(this, QStringLiteral("SearchLineEdit"));
}

void SearchLineEdit::setClearButtonEnabled(bool enable)
{
    storeClearButtonEnabled(enable);
    // The right text margin grows by 28 px for the clear button: 58 when enabled, 30 when not.
    setTextMargins(0, 0, 28 * int(enable) + 30, 0);
}

void SearchLineEdit::search()
{
    const QString trimmed = text().trimmed();
    // Input of only spaces counts as empty, so "  " clears while " cat " searches for "cat".
    if (trimmed.isEmpty())
        emit clearSignal();
    else
        emit searchSignal(trimmed);
}

} // namespace FluentQt

#include "moc_searchlineedit.cpp"
