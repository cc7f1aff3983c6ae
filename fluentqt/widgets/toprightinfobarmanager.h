#pragma once

#include "fluentqt/widgets/infobarmanager.h"

namespace FluentQt {

// Stacks the bars downwards from the top-right corner.
class TopRightInfoBarManager : public InfoBarManager
{
    Q_OBJECT

public:
    explicit TopRightInfoBarManager(QObject *parent = nullptr);

    QPoint infoBarPosition(InfoBar *bar, QSize parentSize = QSize()) const override;
    QPoint slideStartPosition(InfoBar *bar) const override;
};

} // namespace FluentQt
