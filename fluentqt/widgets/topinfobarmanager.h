#pragma once

#include "fluentqt/widgets/infobarmanager.h"

namespace FluentQt {

// Centres the bars at the top edge and stacks them downwards.
class TopInfoBarManager : public InfoBarManager
{
    Q_OBJECT

public:
    explicit TopInfoBarManager(QObject *parent = nullptr);

    QPoint infoBarPosition(InfoBar *bar, QSize parentSize = QSize()) const override;
    QPoint slideStartPosition(InfoBar *bar) const override;
};

} // namespace FluentQt
