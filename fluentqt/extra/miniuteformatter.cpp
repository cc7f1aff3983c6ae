/*
 * Encodes a value as its integer padded with zeros to two digits: 5 gives "05", 123 stays "123".
 */
#include "fluentqt/extra/miniuteformatter.h"

namespace FluentQt {

MiniuteFormatter::MiniuteFormatter(QObject *parent)
    : DigitFormatter(parent)
{
}

QString MiniuteFormatter::encode(const QVariant &value)
{
    return QString::number(value.toInt()).rightJustified(2, QLatin1Char('0'));
}

} // namespace FluentQt

#include "moc_miniuteformatter.cpp"
