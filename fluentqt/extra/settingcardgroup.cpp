/*
 * Stacks setting cards in an ExpandLayout under a subtitle label and resizes the group to fit
 * them. Each added card is reparented, shown unless it was hidden on purpose, and appended to the
 * layout. The group height is then worked out again from the layout's height for the current
 * width, plus a fixed allowance for the title.
 */
#include "fluentqt/extra/settingcardgroup.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/expandlayout.h"
#include "fluentqt/widgets/subtitlelabel.h"

#include <QVBoxLayout>

namespace FluentQt {

namespace {
// Title label, the 12 px gap under it and the room the group keeps around its cards.
constexpr int kGroupChrome = 46;
} // namespace

SettingCardGroup::SettingCardGroup(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    m_titleLabel = new SubtitleLabel(title, this);
    m_vBoxLayout = new QVBoxLayout(this);
    m_vBoxLayout->setContentsMargins(0, 0, 0, 0);
    m_vBoxLayout->setSpacing(0);
    m_vBoxLayout->setAlignment(Qt::AlignTop);
    m_cardLayout = new ExpandLayout;
    m_cardLayout->setContentsMargins(0, 0, 0, 0);
    m_cardLayout->setSpacing(2);
    m_vBoxLayout->addWidget(m_titleLabel);
    m_vBoxLayout->addSpacing(12);
    m_vBoxLayout->addLayout(m_cardLayout, 1);
    setStyleName(this, QStringLiteral("SettingCardGroup"));
}

QString SettingCardGroup::title() const
{
    return m_titleLabel ? m_titleLabel->text() : QString();
}

void SettingCardGroup::setTitle(const QString &title)
{
    if (!m_titleLabel || m_titleLabel->text() == title)
        return;
    m_titleLabel->setText(title);
    emit titleChanged(title);
}

void SettingCardGroup::addSettingCard(QWidget *card)
{
    if (!card || !m_cardLayout)
        return;
    // A card the caller hid on purpose stays hidden; any other shows with the group.
    const bool hiddenOnPurpose = card->isHidden() && card->testAttribute(Qt::WA_WState_ExplicitShowHide);
    // Reparenting leaves the widget hidden, so the hidden test is made before this call and show
    // is called after it.
    card->setParent(this);
    if (!hiddenOnPurpose)
        card->show();
    m_cardLayout->addWidget(card);
    // The group resizes on every add, so adding n cards works out the height n times.
    adjustSize();
}

void SettingCardGroup::addSettingCards(const QList<QWidget *> &cards)
{
    for (QWidget *card : cards)
        addSettingCard(card);
}

void SettingCardGroup::adjustSize()
{
    if (!m_cardLayout)
        return;
    // For example, if the card layout reports 142 px for the current width, the group becomes 142
    // + 46 = 188 px tall; the width stays the same.
    resize(width(), m_cardLayout->heightForWidth(width()) + kGroupChrome);
    // Lets an enclosing layout ask for the new size.
    updateGeometry();
}

} // namespace FluentQt

#include "moc_settingcardgroup.cpp"
