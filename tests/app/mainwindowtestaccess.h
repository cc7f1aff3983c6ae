/*
 * Gives the tests read access to the main window's DD library lists and to the widgets of its
 * management page, and lets them set the static legacy settings path.
 */
#pragma once

#include "app/mainwindow.h"
#include "dd/ddlibraryrecord.h"
#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/cardwidget.h"
#include "fluentqt/widgets/progressbar.h"
#include "fluentqt/widgets/pushbutton.h"
#include "fluentqt/widgets/searchlineedit.h"

#include <QAbstractButton>

// The main window's library and management-page members, for the tests.
class MainWindowTestAccess
{
public:
    // These return references or pointers that the window owns. A test sees later changes through
    // them, and they must not be used after w is destroyed.
    static const QList<DdLibraryRecord> &library(const MainWindow &w) { return w.ddLibrary; }
    static const QList<DdUnavailableRecord> &unavailable(const MainWindow &w) { return w.ddUnavailable; }
    // The label's text is read at the moment of the call, so a test has to call this again after
    // each step to see a new status.
    static QString status(const MainWindow &w) { return w.ddStatusLabel->text(); }
    static FluentQt::SearchLineEdit *search(const MainWindow &w) { return w.ddSearchEdit; }
    static QWidget *cardContainer(const MainWindow &w) { return w.ddCardContainer; }
    static FluentQt::CardWidget *emptyState(const MainWindow &w) { return w.ddEmptyStateCard; }
    static FluentQt::CaptionLabel *caption(const MainWindow &w) { return w.centerTitleLabel; }
    static QAbstractButton *addButton(const MainWindow &w) { return w.ddAddButton; }
    static QWidget *importPanel(const MainWindow &w) { return w.ddImportPanel; }
    static FluentQt::CaptionLabel *importLabel(const MainWindow &w) { return w.ddImportLabel; }
    static FluentQt::ProgressBar *importBar(const MainWindow &w) { return w.ddImportBar; }
    static FluentQt::PushButton *importCancel(const MainWindow &w) { return w.ddImportCancelButton; }
    // For the windows built after it; empty for the file beside the program.
    static void setLegacySettingsPath(const QString &path) { MainWindow::legacySettingsPath = path; }
};
