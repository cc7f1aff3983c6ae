/*
 * Number-plus-suffix formatting, where decode undoes encode. Subclasses only choose the suffix.
 */
#include "fluentqt/extra/zhformatter.h"

namespace FluentQt {

ZhFormatter::ZhFormatter(QObject *parent)
    : PickerColumnFormatter(parent)
{
}

QString ZhFormatter::encode(const QVariant &value)
{
    return value.toString() + m_suffix;
}

QVariant ZhFormatter::decode(const QString &value)
{
    QString text = value;
    // For example, "12月" with suffix 月 becomes 12. Text that isn't a number gives 0 from toInt.
    if (!m_suffix.isEmpty() && text.endsWith(m_suffix))
        text.chop(m_suffix.size());
    return QVariant(text.toInt());
}

} // namespace FluentQt

#include "moc_zhformatter.cpp"
