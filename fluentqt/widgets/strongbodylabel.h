#pragma once

#include "fluentqt/widgets/fluentlabelbase.h"

namespace FluentQt {

// Emphasised body text: 14 px, semi-bold.
class StrongBodyLabel : public FluentLabelBase
{
    Q_OBJECT

public:
    explicit StrongBodyLabel(QWidget *parent = nullptr);
    explicit StrongBodyLabel(const QString &text, QWidget *parent = nullptr);
};

} // namespace FluentQt
