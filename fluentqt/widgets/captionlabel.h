#pragma once

#include "fluentqt/widgets/fluentlabelbase.h"

namespace FluentQt {

// Captions: 12 px, regular, in a translucent colour through the template.
class CaptionLabel : public FluentLabelBase
{
    Q_OBJECT

public:
    explicit CaptionLabel(QWidget *parent = nullptr);
    explicit CaptionLabel(const QString &text, QWidget *parent = nullptr);
};

} // namespace FluentQt
