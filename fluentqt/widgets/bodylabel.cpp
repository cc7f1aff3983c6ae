/*
 * Gives body text its typography: both constructors hand the "BodyLabel" style name, 14 px and
 * normal weight to the base class's setTypography.
 */
#include "fluentqt/widgets/bodylabel.h"

namespace FluentQt {

BodyLabel::BodyLabel(QWidget *parent)
    : FluentLabelBase(parent)
{
    setTypography(QStringLiteral("BodyLabel"), 14, QFont::Normal);
}

BodyLabel::BodyLabel(const QString &text, QWidget *parent)
    : FluentLabelBase(text, parent)
{
    setTypography(QStringLiteral("BodyLabel"), 14, QFont::Normal);
}

} // namespace FluentQt

#include "moc_bodylabel.cpp"
