/*
 * A SettingCard header whose trailing layout always ends with the expand button followed by 8
 * pixels of spacing. addWidget keeps that ending by taking the button out and putting it back
 * after each new widget.
 */
#include "fluentqt/extra/headersettingcard.h"

#include "fluentqt/extra/expandbutton.h"
#include "fluentqt/foundation/stylesheet.h"

#include <QHBoxLayout>

namespace FluentQt {

HeaderSettingCard::HeaderSettingCard(const QIcon &icon, const QString &title, const QString &content, QWidget *parent)
    : SettingCard(icon, title, content, parent)
{
    m_expandButton = new ExpandButton(this);
    trailingLayout()->addWidget(m_expandButton, 0, Qt::AlignRight);
    trailingLayout()->addSpacing(8);
    setStyleName(this, QStringLiteral("HeaderSettingCard"));
}

void HeaderSettingCard::addWidget(QWidget *widget)
{
    QHBoxLayout *layout = trailingLayout();
    if (!widget || !layout)
        return;
    // Drops the trailing 8-pixel spacer so the ending can be rebuilt. For example, [w1, 19,
    // button, 8] becomes [w1, 19, w2, 19, button, 8] after the steps below.
    if (layout->count() > 0)
        delete layout->takeAt(layout->count() - 1);
    // This only takes the button out of the layout; it stays a child of the card until it is
    // re-added.
    layout->removeWidget(m_expandButton);
    layout->addWidget(widget, 0, Qt::AlignRight | Qt::AlignVCenter);
    layout->addSpacing(19);
    layout->addWidget(m_expandButton, 0, Qt::AlignRight);
    layout->addSpacing(8);
}

} // namespace FluentQt

#include "moc_headersettingcard.cpp"
