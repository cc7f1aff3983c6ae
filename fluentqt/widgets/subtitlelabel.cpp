/*
 * Both constructors give the label the SubtitleLabel style name, 20 px and semi-bold weight
 * through the base class's setTypography.
 */
#include "fluentqt/widgets/subtitlelabel.h"

namespace FluentQt {

SubtitleLabel::SubtitleLabel(QWidget *parent)
    : FluentLabelBase(parent)
{
    setTypography(QStringLiteral("SubtitleLabel"), 20, QFont::DemiBold);
}

SubtitleLabel::SubtitleLabel(const QString &text, QWidget *parent)
    : FluentLabelBase(text, parent)
{
    setTypography(QStringLiteral("SubtitleLabel"), 20, QFont::DemiBold);
}

} // namespace FluentQt

#include "moc_subtitlelabel.cpp"
