#pragma once

#include <QFrame>

namespace FluentQt {

// The rounded frame every flyout content derives from; emitting closed() asks the hosting flyout
// to fade out.
class FlyoutViewBase : public QFrame
{
    Q_OBJECT

public:
    explicit FlyoutViewBase(QWidget *parent = nullptr);

    virtual void addWidget(QWidget *widget, int stretch = 0, Qt::Alignment alignment = {});

signals:
    void closed();
};

} // namespace FluentQt
