#pragma once

#include "fluentqt/widgets/splitwidgetbase.h"

class QAbstractButton;

namespace FluentQt {

// An accent-filled tool button that emits clicked, beside a drop button that opens the flyout.
class PrimarySplitToolButton : public SplitWidgetBase
{
    Q_OBJECT
    Q_PROPERTY(QIcon icon READ icon WRITE setIcon)
    Q_PROPERTY(QSize iconSize READ iconSize WRITE setIconSize)

public:
    explicit PrimarySplitToolButton(QWidget *parent = nullptr);

    QAbstractButton *button() const { return m_button; }
    QIcon icon() const;
    QSize iconSize() const;

signals:
    void clicked();

public slots:
    void setIcon(const QIcon &icon);
    void setIconSize(const QSize &size);

private:
    QAbstractButton *m_button = nullptr;
};

} // namespace FluentQt
