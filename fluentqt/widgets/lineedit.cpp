/*
 * Builds a fixed-height single-line edit that hosts its own buttons in a right-aligned box layout,
 * paints a focus underline, opens a context menu on right-click and drives a completion menu from
 * a QCompleter. The focus handlers and textChanged show the clear button only while clear is
 * enabled, the edit has focus and it holds text. Each user edit schedules showCompleterMenu 50 ms
 * later. That call creates the menu on first use, feeds it the completer's filtered model and pops
 * it up when the completion set changed.
 */
#include "fluentqt/widgets/lineedit.h"

#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/completermenu.h"
#include "fluentqt/widgets/editlayer.h"
#include "fluentqt/widgets/lineeditbutton.h"
#include "fluentqt/widgets/lineeditmenu.h"

#include <QCompleter>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QTimer>

namespace FluentQt {

LineEdit::LineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setUp();
}

LineEdit::LineEdit(const QString &text, QWidget *parent)
    : QLineEdit(text, parent)
{
    setUp();
}

LineEdit::~LineEdit()
{
    // QPointer::data() is null once the menu is gone, and deleting null does nothing, so this also
    // works after the menu was destroyed elsewhere.
    delete m_completerMenu.data();
}

void LineEdit::setUp()
{
    setProperty("transparent", true);
    setStyleName(this, QStringLiteral("LineEdit"));
    setFixedHeight(33);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QFont f = font();
    f.setPixelSize(14);
    setFont(f);

    m_hBoxLayout = new QHBoxLayout(this);
    m_clearButton = new LineEditButton(FluentIcon::Close, this);
    m_clearButton->setFixedSize(29, 25);
    // The button stays hidden until clear is enabled, the edit has focus and text is present.
    m_clearButton->hide();
    m_hBoxLayout->setSpacing(3);
    m_hBoxLayout->setContentsMargins(4, 4, 4, 4);
    m_hBoxLayout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_hBoxLayout->addWidget(m_clearButton, 0, Qt::AlignRight);

    // textChanged follows every change, including setText, while textEdited follows only user
    // edits; only user edits start completion.
    connect(m_clearButton, &QAbstractButton::clicked, this, &QLineEdit::clear);
    connect(this, &QLineEdit::textChanged, this, &LineEdit::onTextChanged);
    connect(this, &QLineEdit::textEdited, this, &LineEdit::onTextEdited);
}

void LineEdit::setCompleter(QCompleter *completer)
{
    m_completer = completer;
}

void LineEdit::setClearButtonEnabled(bool enable)
{
    m_isClearButtonEnabled = enable;
    const QMargins m = textMargins();
    // Reserves 30 px for each side button, plus 28 px on the right for the clear button, and keeps
    // the top and bottom margins; with one left button, none on the right and clear on, the
    // margins become 30 and 28.
    setTextMargins(30 * int(m_leftButtons.size()), m.top(), 30 * int(m_rightButtons.size()) + (enable ? 28 : 0),
                   m.bottom());
}

void LineEdit::setError(bool isError)
{
    if (isError == m_isError)
        return;
    m_isError = isError;
    update();
}

void LineEdit::setLightFocusedBorderColor(const QColor &color)
{
    if (color == m_lightFocusedBorderColor)
        return;
    m_lightFocusedBorderColor = color;
    update();
}

void LineEdit::setDarkFocusedBorderColor(const QColor &color)
{
    if (color == m_darkFocusedBorderColor)
        return;
    m_darkFocusedBorderColor = color;
    update();
}

QColor LineEdit::focusedBorderColor() const
{
    if (m_isError)
        return semanticColor(SemanticColor::Critical, Theme::Auto);
    return customColorOrAccent(m_lightFocusedBorderColor, m_darkFocusedBorderColor);
}

void LineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    emit focusIn();
    // Focus may arrive with text already present, so visibility is recomputed here as well as on
    // text change.
    if (m_isClearButtonEnabled)
        m_clearButton->setVisible(!text().isEmpty());
}

void LineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    emit focusOut();
    // The button is hidden even when clear is disabled, and nothing shows it again until focus
    // returns.
    m_clearButton->hide();
}

void LineEdit::onTextChanged(const QString &text)
{
    if (m_isClearButtonEnabled)
        m_clearButton->setVisible(!text.isEmpty() && hasFocus());
}

void LineEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (!hasFocus())
        return;
    // Drawn after the base paint so the 2 px underline lies on top; unfocused edits show none.
    paintFocusLine(this, 2, focusedBorderColor());
}

void LineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    LineEditMenu *menu = createContextMenu();
    // createContextMenu is virtual, and a subclass that returns null suppresses the menu.
    if (!menu)
        return;
    // The menu frees itself once closed, including the early close LineEditMenu::exec makes when
    // it has no actions.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->exec(event->globalPos(), true, MenuAnimationType::FadeInDropDown);
}

LineEditMenu *LineEdit::createContextMenu()
{
    return new LineEditMenu(this);
}

CompleterMenu *LineEdit::createCompleterMenu()
{
    return new CompleterMenu(this);
}

void LineEdit::setCompleterMenu(CompleterMenu *menu)
{
    // Without a completer nothing is stored, so a menu passed here is neither adopted nor deleted.
    if (!m_completer)
        return;
    if (menu) {
        // The lambdas hold a guarded pointer, so picking an item after the completer is destroyed
        // emits nothing.
        QPointer<QCompleter> completer = m_completer;
        connect(menu, &CompleterMenu::activated, this, [completer](const QString &text) {
            if (completer)
                emit completer->activated(text);
        });
        connect(menu, &CompleterMenu::indexActivated, this, [completer](const QModelIndex &index) {
            if (completer)
                emit completer->activated(index);
        });
    }
    // Passing null or a different menu schedules the old one for deletion; passing the same menu
    // keeps it.
    if (m_completerMenu && m_completerMenu != menu)
        m_completerMenu->deleteLater();
    m_completerMenu = menu;
}

void LineEdit::onTextEdited(const QString &text)
{
    if (!m_completer)
        return;
    if (text.isEmpty()) {
        if (m_completerMenu)
            m_completerMenu->close();
        return;
    }
    // The timer takes the edit as its context, so it is dropped if the edit is destroyed first.
    QTimer::singleShot(50, this, &LineEdit::showCompleterMenu);
}

void LineEdit::showCompleterMenu()
{
    // Text may have been cleared during the 50 ms delay, so both conditions are checked again.
    if (!m_completer || text().isEmpty())
        return;
    if (!m_completerMenu)
        setCompleterMenu(createCompleterMenu());
    if (!m_completerMenu)
        return;
    m_completer->setCompletionPrefix(text());
    // popup runs only when setCompletion reports a change, so an unchanged result does not call it
    // again.
    const bool changed = m_completerMenu->setCompletion(m_completer->completionModel(), m_completer->completionColumn());
    m_completerMenu->setMaxVisibleItems(m_completer->maxVisibleItems());
    if (changed)
        m_completerMenu->popup();
}

} // namespace FluentQt

#include "moc_lineedit.cpp"
