/*
 * Implements a password line edit whose view button reveals the text. A filter on the button
 * switches the echo mode to Normal on press and back to Password on release. The right text margin
 * leaves room for the clear button (28 pixels) and the view button (30 pixels), and it is
 * recomputed whenever either button's state changes.
 */
#include "fluentqt/widgets/passwordlineedit.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/lineeditbutton.h"

#include <QEvent>
#include <QHBoxLayout>

namespace FluentQt {

PasswordLineEdit::PasswordLineEdit(QWidget *parent)
    : LineEdit(parent)
{
    m_viewButton = new LineEditButton(FluentIcon::View, this);
    setEchoMode(QLineEdit::Password);
    setContextMenuPolicy(Qt::NoContextMenu);
    hBoxLayout()->addWidget(m_viewButton, 0, Qt::AlignRight);
    // Records the flag without going through the override, which would set margins the next line
    // sets anyway.
    storeClearButtonEnabled(false);
    setTextMargins(0, 0, m_viewButton->isHidden() ? 0 : 30, 0);
    m_viewButton->installEventFilter(this);
    m_viewButton->setIconSize(QSize(13, 13));
    m_viewButton->setFixedSize(29, 25);
    setStyleName(this, QStringLiteral("PasswordLineEdit"));
}

void PasswordLineEdit::setClearButtonEnabled(bool enable)
{
    storeClearButtonEnabled(enable);
    // Example: clear enabled and view button shown gives 28 + 30 = 58; clear enabled and view
    // hidden gives 28; both off gives 0.
    const int right = m_viewButton->isHidden() ? 28 * int(enable) : 28 * int(enable) + 30;
    setTextMargins(0, 0, right, 0);
}

bool PasswordLineEdit::eventFilter(QObject *watched, QEvent *event)
{
    // A disabled field ignores the button, so the text stays masked.
    if (watched == m_viewButton && isEnabled()) {
        if (event->type() == QEvent::MouseButtonPress)
            setEchoMode(QLineEdit::Normal);
        else if (event->type() == QEvent::MouseButtonRelease)
            setEchoMode(QLineEdit::Password);
    }
    // The event is always passed on, so the button still gets its own press handling.
    return LineEdit::eventFilter(watched, event);
}

QVariant PasswordLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Reporting input methods as off keeps an input method from composing or seeing the password
    // text.
    if (query == Qt::ImEnabled)
        return false;
    return LineEdit::inputMethodQuery(query);
}

bool PasswordLineEdit::isPasswordVisible() const
{
    return echoMode() == QLineEdit::Normal;
}

void PasswordLineEdit::setPasswordVisible(bool visible)
{
    setEchoMode(visible ? QLineEdit::Normal : QLineEdit::Password);
}

bool PasswordLineEdit::isViewPasswordButtonVisible() const
{
    return !m_viewButton->isHidden();
}

void PasswordLineEdit::setViewPasswordButtonVisible(bool visible)
{
    m_viewButton->setVisible(visible);
    // Re-running the margin calculation with the current clear flag adds or drops the view
    // button's 30 pixels.
    setClearButtonEnabled(isClearButtonEnabled());
}

} // namespace FluentQt

#include "moc_passwordlineedit.cpp"
