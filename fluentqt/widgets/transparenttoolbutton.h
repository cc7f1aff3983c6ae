#pragma once

#include "fluentqt/widgets/toolbutton.h"

namespace FluentQt {

// A tool button without background that shows only its icon.
class TransparentToolButton : public ToolButton
{
    Q_OBJECT

public:
    explicit TransparentToolButton(QWidget *parent = nullptr);
    explicit TransparentToolButton(const QIcon &icon, QWidget *parent = nullptr);

};

} // namespace FluentQt
