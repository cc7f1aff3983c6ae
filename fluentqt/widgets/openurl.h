#pragma once

#include <QUrl>

namespace FluentQt {

// Hands a valid URL to the system's handler; an empty or invalid one does nothing.
bool openUrlWhenValid(const QUrl &url);

} // namespace FluentQt
