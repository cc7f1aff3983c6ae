#pragma once

#include "fluentqt/widgets/maskdialogbase.h"

class QPushButton;
class QVBoxLayout;

namespace FluentQt {

// A mask dialog with a content area and a yes/cancel row; validate() gates the yes button.
class MessageBoxBase : public MaskDialogBase
{
    Q_OBJECT
    Q_PROPERTY(QFrame *view READ view)
    Q_PROPERTY(QFrame *buttonGroup READ buttonGroup)
    Q_PROPERTY(QPushButton *yesButton READ yesButton)
    Q_PROPERTY(QPushButton *cancelButton READ cancelButton)
    Q_PROPERTY(QVBoxLayout *vBoxLayout READ vBoxLayout)
    Q_PROPERTY(QVBoxLayout *viewLayout READ viewLayout)
    Q_PROPERTY(QHBoxLayout *buttonLayout READ buttonLayout)

public:
    explicit MessageBoxBase(QWidget *parent = nullptr);

    QFrame *view() const { return widget(); }
    QFrame *buttonGroup() const { return m_buttonGroup; }
    QPushButton *yesButton() const { return m_yesButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QVBoxLayout *vBoxLayout() const { return m_vBoxLayout; }
    QVBoxLayout *viewLayout() const { return m_viewLayout; }
    QHBoxLayout *buttonLayout() const { return m_buttonLayout; }

    // Hides the cancel button; the yes button then stands at the right of the row.
    void hideCancelButton();
    // Whether the yes button may accept; the dialog stays open while it returns false.
    virtual bool validate();

signals:
    void yesSignal();
    void cancelSignal();

private:
    QFrame *m_buttonGroup = nullptr;
    QPushButton *m_yesButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QVBoxLayout *m_vBoxLayout = nullptr;
    QVBoxLayout *m_viewLayout = nullptr;
    QHBoxLayout *m_buttonLayout = nullptr;
    bool m_cancelStretchAdded = false;
};

} // namespace FluentQt
