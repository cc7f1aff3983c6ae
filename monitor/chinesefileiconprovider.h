#pragma once

#include <QFileIconProvider>

// Qt's file dialog names the kind of each entry in its type column through the icon provider;
// Qt's Chinese catalogue lacks these names ("Folder"), so the program's dialogs name them here.
// type() runs on the dialog's file-information thread and keeps no state.
class ChineseFileIconProvider : public QFileIconProvider
{
public:
    QString type(const QFileInfo &info) const override;
};
