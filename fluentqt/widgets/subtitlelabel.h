/*
 * Declares a text label whose constructors apply subtitle typography.
 */
#pragma once

#include "fluentqt/widgets/fluentlabelbase.h"

namespace FluentQt {

// Subtitles: 20 px, semi-bold.
class SubtitleLabel : public FluentLabelBase
{
    Q_OBJECT

public:
    explicit SubtitleLabel(QWidget *parent = nullptr);
    explicit SubtitleLabel(const QString &text, QWidget *parent = nullptr);
};

} // namespace FluentQt
