#pragma once

// What the monitor tests share: the panel's parts found the way a user sees them (by object or
// accessible name), the raw-log and detail-pane text with colours, and a combo box driven by the
// mouse.

#include "fluentqt/widgets/combobox.h"
#include "fluentqt/widgets/comboboxmenu.h"
#include "monitor/hartmonitorpanel.h"
#include "monitor/harttracefilterproxymodel.h"
#include "monitor/harttracemodel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTextBlock>

namespace MonitorTest {

struct PanelParts
{
    explicit PanelParts(HartMonitorPanel *panel)
        : view(panel->findChild<QTableView *>(QStringLiteral("traceView")))
        , detail(panel->findChild<QPlainTextEdit *>(QStringLiteral("frameDetail")))
        , count(panel->findChild<QLabel *>(QStringLiteral("traceCount")))
        , search(panel->findChild<QLineEdit *>(QStringLiteral("traceSearch")))
        , direction(panel->findChild<FluentQt::ComboBox *>(QStringLiteral("traceDirectionFilter")))
        , result(panel->findChild<FluentQt::ComboBox *>(QStringLiteral("traceResultFilter")))
        , exportButton(panel->findChild<QAbstractButton *>(QStringLiteral("traceExportButton")))
    {
        for (QPlainTextEdit *edit : panel->findChildren<QPlainTextEdit *>()) {
            if (edit->accessibleName() == QStringLiteral("HART 原始通信日志"))
                log = edit;
        }
        proxy = view ? qobject_cast<HartTraceFilterProxyModel *>(view->model()) : nullptr;
        model = proxy ? qobject_cast<HartTraceModel *>(proxy->sourceModel()) : nullptr;
    }

    bool complete() const
    {
        return view && detail && count && search && direction && result && exportButton && log && proxy && model;
    }

    // The entry behind a row of the table (proxy row).
    HartTraceEntry shown(int row) const
    {
        return proxy->index(row, 0).data(HartTraceModel::EntryRole).value<HartTraceEntry>();
    }

    int currentRow() const { return view->currentIndex().isValid() ? view->currentIndex().row() : -1; }

    QTableView *view = nullptr;
    QPlainTextEdit *detail = nullptr;
    QLabel *count = nullptr;
    QLineEdit *search = nullptr;
    FluentQt::ComboBox *direction = nullptr;
    FluentQt::ComboBox *result = nullptr;
    QAbstractButton *exportButton = nullptr;
    QPlainTextEdit *log = nullptr;
    HartTraceFilterProxyModel *proxy = nullptr;
    HartTraceModel *model = nullptr;
};

// One run of text in one colour; an invalid colour is the default text colour.
struct Run
{
    QString text;
    QColor color;
    int weight = 0; // 0 when the run sets none
};

inline QList<Run> runs(const QTextBlock &block)
{
    QList<Run> out;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        Run run;
        run.text = fragment.text();
        if (format.hasProperty(QTextFormat::ForegroundBrush))
            run.color = format.foreground().color();
        if (format.hasProperty(QTextFormat::FontWeight))
            run.weight = format.fontWeight();
        out << run;
    }
    return out;
}

inline QTextBlock lastLogLine(const PanelParts &parts)
{
    return parts.log->document()->lastBlock();
}

// The colour of the text after the time stamp in a raw-log line: "[time] body".
inline QColor bodyColor(const QTextBlock &line)
{
    const QList<Run> all = runs(line);
    for (const Run &run : all) {
        if (!run.text.startsWith(QLatin1Char('[')) && !run.text.trimmed().isEmpty())
            return run.color;
    }
    return {};
}

inline QStringList detailLines(const PanelParts &parts)
{
    return parts.detail->toPlainText().split(QLatin1Char('\n'));
}

// Opens the combo box with a click and clicks the item, as a user does.
inline bool chooseItem(FluentQt::ComboBox *box, int index)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QPointer<FluentQt::ComboBoxMenu> menu = box->dropMenu();
    if (!menu)
        return false;
    QListWidget *rows = menu->view();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->item(index)).center());
    return QTest::qWaitFor([&] { return menu.isNull(); }, VELMORIX_HANG_GUARD_MS) && box->currentIndex() == index;
}

// Chinese text arrives from the input method as one commit.
inline void typeText(QWidget *widget, const QString &text)
{
    widget->setFocus();
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(widget, &event);
}

inline void clickRow(const PanelParts &parts, int row)
{
    const QRect rect = parts.view->visualRect(parts.proxy->index(row, 1));
    QTest::mouseClick(parts.view->viewport(), Qt::LeftButton, {}, rect.center());
}

// Answers the modal dialogs the export opens: the save dialog with a path (empty cancels), then
// records the title and text of the message box and closes it.
class DialogAnswerer : public QObject
{
public:
    explicit DialogAnswerer(const QString &path)
        : answer(path)
    {
        connect(&timer, &QTimer::timeout, this, [this] { step(); });
        timer.start(20);
    }

    QString dialogCaption;
    QString dialogDirectory;
    QStringList dialogFilters;
    QString dialogFile; // what the dialog offered
    QString boxTitle;
    QString boxText;
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    QStringList boxTexts; // every box's text, in order
    // When set, this file type is chosen in the dialog's type box with the keyboard, and the name
    // is typed into the name box and saved with Return, as a user does.
    QString fileType;

private:
    void step()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            if (!dialogCaption.isEmpty())
                return; // still the same dialog, asking about the name it was given
            dialogCaption = dialog->windowTitle();
            dialogDirectory = dialog->directory().absolutePath();
            dialogFilters = dialog->nameFilters();
            dialogFile = dialog->selectedFiles().value(0);
            if (answer.isEmpty()) {
                dialog->reject();
                return;
            }
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!fileType.isEmpty()) {
                auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
                for (int i = 0; types && i < types->count() && types->currentText() != fileType; ++i)
                    QTest::keyClick(types, types->findText(fileType) > types->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
                name->selectAll();
                // Chinese arrives as an input method commits it.
                QInputMethodEvent typed;
                typed.setCommitString(answer);
                QCoreApplication::sendEvent(name, &typed);
                // Pressed after this step returns: a question the dialog asks then runs its own
                // loop, where this timer must fire again to answer it.
                QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
                return;
            }
            // Typed into the name box as a user does; selectFile leaves a focused box alone.
            if (name)
                name->setText(answer);
            else
                dialog->selectFile(answer);
            static_cast<QDialog *>(dialog)->accept(); // QFileDialog makes it protected
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxTitle = box->windowTitle();
            boxText = box->text();
            boxIcon = box->icon();
            boxTexts.append(boxText);
            QAbstractButton *button = box->button(QMessageBox::Ok);
            if (!button)
                button = box->button(QMessageBox::Yes);
            (button ? button : box->buttons().value(0))->click();
        }
    }

    QString answer;
    QTimer timer;
};

} // namespace MonitorTest
