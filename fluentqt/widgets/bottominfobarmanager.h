#pragma once

#include "fluentqt/widgets/infobarmanager.h"

namespace FluentQt {

// Centres the bars at the bottom edge and stacks them upwards.
class BottomInfoBarManager : public InfoBarManager
{
    Q_OBJECT

public:
    explicit BottomInfoBarManager(QObject *parent = nullptr);

    QPoint infoBarPosition(InfoBar *bar, QSize parentSize = QSize()) const override;
    QPoint slideStartPosition(InfoBar *bar) const override;
};

} // namespace FluentQt
