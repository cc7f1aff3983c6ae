#pragma once

#include "fluentqt/widgets/splitwidgetbase.h"

class QAbstractButton;

namespace FluentQt {

// A tool button that emits clicked, beside a drop button that opens the flyout.
class SplitToolButton : public SplitWidgetBase
{
    Q_OBJECT
    Q_PROPERTY(QIcon icon READ icon WRITE setIcon)
    Q_PROPERTY(QSize iconSize READ iconSize WRITE setIconSize)

public:
    explicit SplitToolButton(QWidget *parent = nullptr);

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
