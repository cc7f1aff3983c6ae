#pragma once

#include "app/mainwindow.h"
#include "dd/ddlibraryrecord.h"
#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/cardwidget.h"
#include "fluentqt/widgets/searchlineedit.h"

// The main window's library and management-page members, for the tests.
class MainWindowTestAccess
{
public:
    static const QList<DdLibraryRecord> &library(const MainWindow &w) { return w.ddLibrary; }
    static QString status(const MainWindow &w) { return w.ddStatusLabel->text(); }
    static FluentQt::SearchLineEdit *search(const MainWindow &w) { return w.ddSearchEdit; }
    static QWidget *cardContainer(const MainWindow &w) { return w.ddCardContainer; }
    static FluentQt::CardWidget *emptyState(const MainWindow &w) { return w.ddEmptyStateCard; }
    static FluentQt::CaptionLabel *caption(const MainWindow &w) { return w.centerTitleLabel; }
};
