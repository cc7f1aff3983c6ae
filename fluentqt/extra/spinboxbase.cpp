/*
 * Shared setup and behaviour for Fluent spin boxes, bound to the QAbstractSpinBox it decorates.
 * The constructor styles the editor and then adds either two step buttons or, when compact, a
 * single button that opens a flyout holding step buttons. Either way the steps go to the editor's
 * stepUp and stepDown. The error and symbol setters return whether the state changed, so owners
 * can emit signals. The owning editor calls paintFocusLine from its paint event.
 */
#include "fluentqt/extra/spinboxbase.h"

#include "fluentqt/extra/compactspinbutton.h"
#include "fluentqt/extra/flyout.h"
#include "fluentqt/extra/spinbutton.h"
#include "fluentqt/extra/spinflyoutbutton.h"
#include "fluentqt/extra/spinflyoutview.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/lineeditmenu.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace FluentQt {

SpinBoxBase::SpinBoxBase(QAbstractSpinBox *editor, bool compact)
    : m_editor(editor)
    , m_compact(compact)
{
    editor->setProperty("transparent", true);
    editor->setFixedHeight(33);
    editor->setAttribute(Qt::WA_MacShowFocusRect, false);
    QFont font = editor->font();
    font.setPixelSize(14);
    editor->setFont(font);
    setStyleSource(editor, StyleSourceId::SpinBox);
    // The native buttons are turned off; the helper's own buttons replace them.
    editor->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The layout is installed on the editor itself, so the buttons sit over the right end of the
    // field.
    m_layout = new QHBoxLayout(editor);

    if (!compact) {
        m_upButton = new SpinButton(SpinIconType::Up, editor);
        m_downButton = new SpinButton(SpinIconType::Down, editor);
        // The stretch pushes the buttons right, with 4 px margins and 5 px between them.
        m_layout->setContentsMargins(0, 4, 4, 4);
        m_layout->setSpacing(5);
        m_layout->addStretch(1);
        m_layout->addWidget(m_upButton, 0, Qt::AlignRight | Qt::AlignVCenter);
        m_layout->addWidget(m_downButton, 0, Qt::AlignRight | Qt::AlignVCenter);
        QObject::connect(m_upButton, &QToolButton::clicked, editor, &QAbstractSpinBox::stepUp);
        QObject::connect(m_downButton, &QToolButton::clicked, editor, &QAbstractSpinBox::stepDown);
    } else {
        m_compactButton = new CompactSpinButton(editor);
        m_flyoutView = new SpinFlyoutView;
        m_flyout = new Flyout(m_flyoutView, editor, true);
        // Hidden and kept after closing, so one flyout is reused by every showFlyout call.
        m_flyout->setDeleteOnClose(false);
        m_flyout->setPopupMode(true);
        m_flyout->hide();
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->addStretch(1);
        m_layout->addWidget(m_compactButton, 0, Qt::AlignRight | Qt::AlignVCenter);
        // Goes through showFlyout, which refuses while the flyout is open or the editor is
        // read-only.
        QObject::connect(m_compactButton, &QToolButton::clicked, editor, [this] { showFlyout(); });
        QObject::connect(m_flyoutView->upButton(), &QToolButton::clicked, editor, &QAbstractSpinBox::stepUp);
        QObject::connect(m_flyoutView->downButton(), &QToolButton::clicked, editor, &QAbstractSpinBox::stepDown);
    }

    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(editor, &QWidget::customContextMenuRequested, editor,
                     [this](const QPoint &pos) { showContextMenu(pos); });
}

Flyout *SpinBoxBase::flyout() const
{
    // Null unless the editor was built compact.
    return m_flyout.data();
}

bool SpinBoxBase::setError(bool error)
{
    if (error == m_error)
        return false;
    m_error = error;
    // Polishing the editor again makes the style run against it anew, and the repaint redraws the
    // focus line in the new colour.
    m_editor->style()->unpolish(m_editor);
    m_editor->style()->polish(m_editor);
    m_editor->update();
    return true;
}

bool SpinBoxBase::setSymbolVisible(bool visible)
{
    if (visible == m_symbolVisible)
        return false;
    m_symbolVisible = visible;
    m_editor->setProperty("symbolVisible", visible);
    repolishWidget(m_editor);
    // The spin box places its text field on a style change only; the padding has just changed.
    QEvent styleChange(QEvent::StyleChange);
    QCoreApplication::sendEvent(m_editor, &styleChange);
    if (m_compact) {
        // Hiding the symbols closes an open flyout, so it does not stay up without its button.
        if (!visible && m_flyout && m_flyout->isVisible())
            m_flyout->close();
        m_compactButton->setVisible(visible);
    } else {
        m_upButton->setVisible(visible);
        m_downButton->setVisible(visible);
    }
    return true;
}

void SpinBoxBase::paintFocusLine()
{
    // Drawn only while the editor has focus.
    if (!m_editor->hasFocus())
        return;
    QPainter painter(m_editor);
    painter.setRenderHints(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int w = m_editor->width();
    const int h = m_editor->height();
    QPainterPath path;
    // A 10 px rounded strip at the bottom, minus an 8 px rectangle from its top, leaves a 2 px
    // line with rounded ends. For example, with h = 33 the path spans y 23..33, the cut spans
    // 23..31 and the line spans 31..33.
    path.addRoundedRect(QRectF(0, h - 10, w, 10), 5, 5);
    QPainterPath cut;
    cut.addRect(QRectF(0, h - 10, w, 8));
    const QColor colour =
        m_error ? semanticColor(SemanticColor::Critical, Theme::Auto) : ThemeManager::instance()->accentColor();
    painter.fillPath(path.subtracted(cut), colour);
}

void SpinBoxBase::showContextMenu(const QPoint &pos)
{
    // The menu acts on the spin box's inner line edit; without one, no menu is shown.
    auto *lineEdit = m_editor->findChild<QLineEdit *>();
    if (!lineEdit)
        return;
    auto *menu = new LineEditMenu(lineEdit);
    // A new menu is made for each request and deleted when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->exec(m_editor->mapToGlobal(pos), true, MenuAnimationType::FadeInDropDown);
}

void SpinBoxBase::showFlyout()
{
    // Ignored for non-compact editors, while the flyout is already visible, and for read-only
    // editors.
    if (!m_flyout || m_flyout->isVisible() || m_editor->isReadOnly())
        return;
    // Relative to the button: for a 24 px tall button this is (−12, −34), left of and above its
    // top-left corner.
    const QPoint local(-12, int(m_compactButton->height() * 0.5 - 46));
    m_flyout->exec(m_compactButton->mapToGlobal(local), FlyoutAnimationType::FadeIn);
}

} // namespace FluentQt
