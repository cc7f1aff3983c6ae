#pragma once

#include "fluentqt/widgets/fluentlabelbase.h"

namespace FluentQt {

// Body text: 14 px, regular.
class BodyLabel : public FluentLabelBase
{
    Q_OBJECT

public:
    explicit BodyLabel(QWidget *parent = nullptr);
    explicit BodyLabel(const QString &text, QWidget *parent = nullptr);
};

} // namespace FluentQt
