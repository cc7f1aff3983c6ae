/*
 * Declares the title label, a FluentLabelBase subclass built empty or with text and a parent.
 */
#pragma once

#include "fluentqt/widgets/fluentlabelbase.h"

namespace FluentQt {

// Titles: 28 px, semi-bold.
class TitleLabel : public FluentLabelBase
{
    Q_OBJECT

public:
    explicit TitleLabel(QWidget *parent = nullptr);
    explicit TitleLabel(const QString &text, QWidget *parent = nullptr);
};

} // namespace FluentQt
