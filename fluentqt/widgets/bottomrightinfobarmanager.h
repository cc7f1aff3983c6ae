#pragma once

#include "fluentqt/widgets/infobarmanager.h"

namespace FluentQt {

// Stacks the bars upwards from the bottom-right corner.
class BottomRightInfoBarManager : public InfoBarManager
{
    Q_OBJECT

public:
    explicit BottomRightInfoBarManager(QObject *parent = nullptr);

    QPoint infoBarPosition(InfoBar *bar, QSize parentSize = QSize()) const override;
    QPoint slideStartPosition(InfoBar *bar) const override;
};

} // namespace FluentQt
