#pragma once

#include <QVariantAnimation>

namespace FluentQt {

// The vertical offset of a combo box's drop-down arrow; the owner sets end value and duration.
class ArrowAnimation : public QVariantAnimation
{
    Q_OBJECT
    Q_PROPERTY(double y READ y NOTIFY yChanged)

public:
    explicit ArrowAnimation(QObject *parent = nullptr);

    double y() const { return m_y; }

signals:
    void yChanged(double y);

private:
    double m_y = 0.0;
};

} // namespace FluentQt
