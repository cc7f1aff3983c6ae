/*
 * Small free functions the device pages share: finding animations, labels, cards with a header
 * row, tool-tip filters, and a file dialog. askForFile creates a QFileDialog that uses a Chinese
 * icon provider. When saving, it keeps the default suffix in step with the chosen filter through
 * nameFilterSuffix. It runs the dialog modally and checks whether the dialog survived before
 * reading the result.
 */
#include "monitor/pagehelpers.h"

#include "fluentqt/widgets/bodylabel.h"
#include "fluentqt/widgets/headercardwidget.h"
#include "fluentqt/widgets/tooltip.h" // the filter header needs the whole class
#include "fluentqt/widgets/tooltipfilter.h"
#include "monitor/chinesefileiconprovider.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRegularExpression>

QList<QPropertyAnimation *> findPropertyAnimations(QObject *object, const QString &name, Qt::FindChildOptions options)
{
    if (!object)
        return {};
    // A null object gives an empty list.
    return object->findChildren<QPropertyAnimation *>(name, options);
}

FluentQt::BodyLabel *createBodyLabel(const QString &text, QWidget *parent, int minimumWidth)
{
    auto *label = new FluentQt::BodyLabel(text, parent);
    label->setMinimumWidth(minimumWidth);
    return label;
}

void installToolTipFilter(QWidget *widget)
{
    if (!widget)
        return;
    widget->installEventFilter(new FluentQt::ToolTipFilter(widget, 300, FluentQt::ToolTipPosition::Bottom));
}

FluentQt::HeaderCardWidget *createHeaderCard(const QString &title, QWidget *content, QWidget *parent,
                                             QWidget *headerWidget, const QMargins &contentMargins)
{
    auto *card = new FluentQt::HeaderCardWidget(title, parent);
    card->setBorderRadius(8);
    // A null header widget leaves the header row as the card built it.
    addHeaderCardWidget(card, headerWidget);
    card->viewLayout()->setContentsMargins(contentMargins);
    if (content)
        card->viewLayout()->addWidget(content, 0);
    return card;
}

void addHeaderCardWidget(FluentQt::HeaderCardWidget *card, QWidget *headerWidget)
{
    if (!card || !headerWidget)
        return;
    QHBoxLayout *header = card->headerLayout();
    header->addSpacing(8);
    header->addWidget(headerWidget, 0, Qt::AlignVCenter);
    header->addStretch(1);
}

QString nameFilterSuffix(const QString &nameFilter)
{
    // "JSON 文件 (*.json *.js)": the first pattern inside the last parentheses.
    static const QRegularExpression patterns(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    // "CSV (*.csv *.txt)" gives "csv". "所有文件 (*)" gives "*", which does not start with "*." and so
    // gives empty. A filter without trailing parentheses is read as the pattern list itself, so
    // "*.log" gives "log".
    const QRegularExpressionMatch match = patterns.match(nameFilter);
    const QString list = match.hasMatch() ? match.captured(1) : nameFilter;
    const QString first = list.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
    if (!first.startsWith(QLatin1String("*.")))
        return QString();
    const QString suffix = first.mid(2);
    // "*.*" and the like name no one type.
    if (suffix.isEmpty() || suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?'))
        || suffix.contains(QLatin1Char('[')))
        return QString();
    return suffix;
}

QString askForFile(QWidget *parent, const QString &caption, const QString &start, const QString &filter,
                   FileDialogPurpose purpose)
{
    // Outlives the dialog, whose file-information thread asks it.
    ChineseFileIconProvider fileTypes;
    // Guarded, because destroying parent while exec runs also deletes the dialog as its child.
    QPointer<QFileDialog> dialog = new QFileDialog(parent, caption, start, filter);
    dialog->setIconProvider(&fileTypes);
    if (purpose == FileDialogPurpose::Save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without an extension gets the chosen type's, before the dialog asks
        // whether to replace a file of that name.
        QFileDialog *saving = dialog;
        const auto useSuffixOf = [saving](const QString &nameFilter) {
            saving->setDefaultSuffix(nameFilterSuffix(nameFilter));
        };
        // Set once for the initial filter, since filterSelected reports only later changes.
        useSuffixOf(dialog->selectedNameFilter());
        // With the dialog as context, the connection ends with the dialog.
        QObject::connect(dialog, &QFileDialog::filterSelected, dialog, useSuffixOf);
    } else {
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // The dialog went with its parent during exec, so nothing of it may be read.
    if (!dialog)
        return QString();
    const QString path = accepted ? dialog->selectedFiles().value(0) : QString();
    // Deleted here rather than left to parent, so the dialog is gone before fileTypes, which it
    // uses, leaves scope.
    delete dialog;
    return path;
}
