#pragma once

#include "fluentqt/widgets/splitwidgetbase.h"

class QAbstractButton;

namespace FluentQt {

// An accent-filled push button that emits clicked, beside a drop button that opens the flyout.
class PrimarySplitPushButton : public SplitWidgetBase
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QIcon icon READ icon WRITE setIcon)
    Q_PROPERTY(QSize iconSize READ iconSize WRITE setIconSize)

public:
    explicit PrimarySplitPushButton(QWidget *parent = nullptr);

    QAbstractButton *button() const { return m_button; }
    QString text() const;
    QIcon icon() const;
    QSize iconSize() const;

signals:
    void clicked();

public slots:
    void setText(const QString &text);
    void setIcon(const QIcon &icon);
    void setIconSize(const QSize &size);

private:
    QAbstractButton *m_button = nullptr;
};

} // namespace FluentQt
