#pragma once

#include <QIcon>

// The program's icon: ":/logo.ico" with ":/logo.png" added. Qt decodes every image of both files
// when the icon is built (the PNG alone is 1024 px square), so once the application icon is this
// icon, later callers share it instead of decoding the files again.
QIcon programIcon();
