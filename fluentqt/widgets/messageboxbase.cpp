/*
 * Builds the centre frame of a mask dialog. A vertical layout holds a padded view layout for
 * subclass content, with the yes/cancel row from createDialogButtonRow below it, and
 * connectDialogButtons wires that row to the dialog. Subclasses insert widgets into viewLayout and
 * may override validate.
 */
#include "fluentqt/widgets/messageboxbase.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/dialogsupport.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace FluentQt {

MessageBoxBase::MessageBoxBase(QWidget *parent)
    : MaskDialogBase(parent)
{
    setStyleName(this, QStringLiteral("MessageBoxPopup"));
    setCenterWidgetStyleName(QStringLiteral("MessageBox"));
    setShadowEffect(60, QPoint(0, 10), QColor(0, 0, 0, 50));
    setMaskColor(QColor(0, 0, 0, 76));

    const DialogButtonRow row = createDialogButtonRow(widget(), "FluentQt::MessageBoxBase");
    m_buttonGroup = row.group;
    m_yesButton = row.yesButton;
    m_cancelButton = row.cancelButton;
    m_buttonLayout = row.layout;

    m_vBoxLayout = new QVBoxLayout(widget());
    m_vBoxLayout->setContentsMargins(0, 0, 0, 0);
    m_vBoxLayout->setSpacing(0);
    // SetMinimumSize keeps the frame at least as large as the layout's minimum.
    m_vBoxLayout->setSizeConstraint(QLayout::SetMinimumSize);
    m_viewLayout = new QVBoxLayout();
    m_viewLayout->setContentsMargins(24, 24, 24, 24);
    m_viewLayout->setSpacing(12);
    // Stretch 1 gives any spare height to the content area, which keeps the button row at the
    // bottom.
    m_vBoxLayout->addLayout(m_viewLayout, 1);
    m_vBoxLayout->addWidget(m_buttonGroup, 0, Qt::AlignBottom);

    connectDialogButtons(this, row);
}

void MessageBoxBase::hideCancelButton()
{
    m_cancelButton->hide();
    // The flag ensures that repeated calls insert only one leading stretch.
    if (m_cancelStretchAdded)
        return;
    m_cancelStretchAdded = true;
    m_buttonLayout->insertStretch(0, 1);
}

bool MessageBoxBase::validate()
{
    // The base class accepts every time.
    return true;
}

} // namespace FluentQt

#include "moc_messageboxbase.cpp"
