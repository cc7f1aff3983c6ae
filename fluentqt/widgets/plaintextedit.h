#pragma once

#include "fluentqt/widgets/smoothscrolldelegate.h"

#include <QPlainTextEdit>

namespace FluentQt {

// A QPlainTextEdit with the Fluent frame, the focus line, overlay scroll bars and the Fluent context menu.
class PlainTextEdit : public QPlainTextEdit
{
    Q_OBJECT
    Q_PROPERTY(QWidget *layer READ layer)
    Q_PROPERTY(FluentQt::SmoothScrollDelegate *scrollDelegate READ scrollDelegate)

public:
    explicit PlainTextEdit(QWidget *parent = nullptr);

    QWidget *layer() const { return m_layer; }
    SmoothScrollDelegate *scrollDelegate() const { return m_scrollDelegate; }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QWidget *m_layer = nullptr;
    SmoothScrollDelegate *m_scrollDelegate = nullptr;
};

} // namespace FluentQt
