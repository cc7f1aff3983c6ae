#pragma once

#include "dd/ddlibraryrecord.h"

#include <QString>

// A saved entry of the DD device library that cannot be used at this start, and why. It stays
// in the saved library, so that it comes back once its archive is there again.
struct DdUnavailableRecord
{
    DdLibraryRecord record;
    QString reason;
};
