#pragma once

#include <QByteArray>

// A METHOD text stored apart from its object: from "{\n" up to (not including) the next NUL.
struct DdMethodSourceBlock
{
    int offset = 0;
    int length = 0;
    QByteArray bytes;
};
