#pragma once

#include <QPointer>
#include <QWidget>

class HomePage;
class QStackedWidget;

namespace FluentQt {
class InfoBadge;
class PlainTextEdit;
class SegmentedWidget;
}

// The main-window page "instrument-settings": the calibration and basic parameters pages in one
// stack, one card with the status, last request frame and history of both, and a badge that
// shows whether the session's link is open.
class InstrumentSettingsPage : public QWidget
{
    Q_OBJECT

public:
    explicit InstrumentSettingsPage(HomePage *homePage, QWidget *parent = nullptr);

private:
    void refreshConnectionStatus();

    QPointer<HomePage> homePage;
    FluentQt::InfoBadge *connectionBadge = nullptr;
    FluentQt::InfoBadge *statusBadge = nullptr;
    FluentQt::SegmentedWidget *sectionSwitch = nullptr;
    FluentQt::PlainTextEdit *frameView = nullptr;
    FluentQt::PlainTextEdit *historyView = nullptr;
    QStackedWidget *pageStack = nullptr;
};
