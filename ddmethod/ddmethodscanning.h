#pragma once

#include <QChar>
#include <QList>
#include <QStringView>

// Depth after each character of METHOD text: open and close count outside quoted text, where a
// double quote not preceded by a backslash enters or leaves it.
QList<int> enclosureDepths(QStringView text, QChar open, QChar close);
