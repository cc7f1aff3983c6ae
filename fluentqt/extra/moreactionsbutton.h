#pragma once

#include "fluentqt/extra/commandbutton.h"

namespace FluentQt {

// The three dots at the end of a command bar that open its overflow menu.
class MoreActionsButton : public CommandButton
{
    Q_OBJECT

public:
    explicit MoreActionsButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;

public slots:
    // Forgets press and hover: the menu it opens takes the release and the leave.
    void clearState();

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace FluentQt
