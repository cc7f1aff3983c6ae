#pragma once

#include "fluentqt/extra/settingcard.h"

namespace FluentQt {

class ExpandButton;

// The always visible top row of an expandable setting card, with the chevron at its right end.
class HeaderSettingCard : public SettingCard
{
    Q_OBJECT

public:
    HeaderSettingCard(const QIcon &icon, const QString &title, const QString &content = QString(),
                      QWidget *parent = nullptr);

    ExpandButton *expandButton() const { return m_expandButton; }

public slots:
    // Widgets stand left to right in the order they are added, always before the chevron.
    void addWidget(QWidget *widget);

private:
    ExpandButton *m_expandButton = nullptr;
};

} // namespace FluentQt
