/*
 * Builds title labels by giving FluentLabelBase the TitleLabel style name, size 28 and DemiBold
 * weight, applied after the base constructor in both overloads.
 */
#include "fluentqt/widgets/titlelabel.h"

namespace FluentQt {

TitleLabel::TitleLabel(QWidget *parent)
    : FluentLabelBase(parent)
{
    setTypography(QStringLiteral("TitleLabel"), 28, QFont::DemiBold);
}

TitleLabel::TitleLabel(const QString &text, QWidget *parent)
    : FluentLabelBase(text, parent)
{
    setTypography(QStringLiteral("TitleLabel"), 28, QFont::DemiBold);
}

} // namespace FluentQt

#include "moc_titlelabel.cpp"
