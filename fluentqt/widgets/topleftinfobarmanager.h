#pragma once

#include "fluentqt/widgets/infobarmanager.h"

namespace FluentQt {

// Stacks the bars downwards from the top-left corner.
class TopLeftInfoBarManager : public InfoBarManager
{
    Q_OBJECT

public:
    explicit TopLeftInfoBarManager(QObject *parent = nullptr);

    QPoint infoBarPosition(InfoBar *bar, QSize parentSize = QSize()) const override;
    QPoint slideStartPosition(InfoBar *bar) const override;
};

} // namespace FluentQt
