/*
 * Both constructors give the label the StrongBodyLabel style name, 14 px and semi-bold weight
 * through setTypography.
 */
#include "fluentqt/widgets/strongbodylabel.h"

namespace FluentQt {

StrongBodyLabel::StrongBodyLabel(QWidget *parent)
    : FluentLabelBase(parent)
{
    setTypography(QStringLiteral("StrongBodyLabel"), 14, QFont::DemiBold);
}

StrongBodyLabel::StrongBodyLabel(const QString &text, QWidget *parent)
    : FluentLabelBase(text, parent)
{
    setTypography(QStringLiteral("StrongBodyLabel"), 14, QFont::DemiBold);
}

} // namespace FluentQt

#include "moc_strongbodylabel.cpp"
