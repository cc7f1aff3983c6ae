/*
 * Gives captions their typography: both constructors hand the "CaptionLabel" style name, 12 px and
 * normal weight to the base class's setTypography.
 */
#include "fluentqt/widgets/captionlabel.h"

namespace FluentQt {

CaptionLabel::CaptionLabel(QWidget *parent)
    : FluentLabelBase(parent)
{
    setTypography(QStringLiteral("CaptionLabel"), 12, QFont::Normal);
}

CaptionLabel::CaptionLabel(const QString &text, QWidget *parent)
    : FluentLabelBase(text, parent)
{
    setTypography(QStringLiteral("CaptionLabel"), 12, QFont::Normal);
}

} // namespace FluentQt

#include "moc_captionlabel.cpp"
