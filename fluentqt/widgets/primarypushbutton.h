#pragma once

#include "fluentqt/widgets/pushbutton.h"

namespace FluentQt {

// An accent-filled push button; its icon is recoloured to stand on the accent.
class PrimaryPushButton : public PushButton
{
    Q_OBJECT

public:
    explicit PrimaryPushButton(QWidget *parent = nullptr);
    explicit PrimaryPushButton(const QString &text, QWidget *parent = nullptr);
    PrimaryPushButton(const QIcon &icon, const QString &text, QWidget *parent = nullptr);

    void drawIcon(QPainter *painter, const QRectF &rect) override;

};

} // namespace FluentQt
