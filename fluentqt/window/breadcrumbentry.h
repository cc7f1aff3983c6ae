#pragma once

#include <QString>

namespace FluentQt {

// One entry of a breadcrumb trail: the key comes back in signals, the text is shown.
struct BreadcrumbEntry
{
    BreadcrumbEntry() = default;
    BreadcrumbEntry(const QString &key, const QString &text)
        : key(key)
        , text(text)
    {
    }

    QString key;
    QString text;
};

} // namespace FluentQt
