#pragma once

#include <QList>
#include <QMargins>
#include <QString>

class QObject;
class QPropertyAnimation;
class QWidget;

namespace FluentQt {
class BodyLabel;
class HeaderCardWidget;
}

// Building blocks the device pages repeat.

// The property animations among the children of object whose object name is name (any name when
// empty), searched as options say.
QList<QPropertyAnimation *> findPropertyAnimations(QObject *object, const QString &name = QString(),
                                                   Qt::FindChildOptions options = Qt::FindChildrenRecursively);

FluentQt::BodyLabel *createBodyLabel(const QString &text, QWidget *parent, int minimumWidth);

// The Fluent tool tip of the widget's own tool-tip text, below it after 300 ms; null is ignored.
void installToolTipFilter(QWidget *widget);

// A card titled title around content, with radius 8; a header widget sits right after the title.
FluentQt::HeaderCardWidget *createHeaderCard(const QString &title, QWidget *content, QWidget *parent,
                                             QWidget *headerWidget = nullptr,
                                             const QMargins &contentMargins = QMargins(24, 24, 24, 24));

// Puts a widget into the card's header row as createHeaderCard does: after 8 px, then a stretch.
// Building a card first and its content inside it spares Qt restyling a finished content widget
// that is moved into the card. Null is ignored.
void addHeaderCardWidget(FluentQt::HeaderCardWidget *card, QWidget *headerWidget);

enum class FileDialogPurpose { Open, Save };

// The extension a file type of a dialog's filter stands for ("csv" of "CSV 文件 (*.csv)"); empty
// where its first pattern names no single extension ("所有文件 (*)").
QString nameFilterSuffix(const QString &nameFilter);

// Qt's file dialog, its type column in Chinese: an existing file to open, or a file to save
// (start may name it). A name to save typed without an extension gets the chosen type's. The
// chosen path; empty when cancelled or when parent went while it ran.
QString askForFile(QWidget *parent, const QString &caption, const QString &start, const QString &filter,
                   FileDialogPurpose purpose);
