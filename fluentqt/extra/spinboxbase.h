#pragma once

#include <QPointer>

class QAbstractSpinBox;
class QHBoxLayout;
class QPainter;
class QPoint;

namespace FluentQt {

class CompactSpinButton;
class Flyout;
class SpinButton;
class SpinFlyoutView;

// What the ten spin and date/time editors share: their step buttons (or the compact button with
// its step flyout), the error and symbol states, the focus line and the context menu. Owned by
// its editor.
class SpinBoxBase
{
public:
    SpinBoxBase(QAbstractSpinBox *editor, bool compact);

    bool isCompact() const { return m_compact; }
    bool isError() const { return m_error; }
    bool isSymbolVisible() const { return m_symbolVisible; }
    // Each returns true when the state changed, so the editor emits its signal.
    bool setError(bool error);
    bool setSymbolVisible(bool visible);

    // The accent (or, in error, the critical) line along the bottom while the editor has focus.
    void paintFocusLine();
    void showContextMenu(const QPoint &pos);
    // Compact editors only; nothing for a read-only editor or a flyout already shown.
    void showFlyout();

    SpinButton *upButton() const { return m_upButton; }
    SpinButton *downButton() const { return m_downButton; }
    CompactSpinButton *compactButton() const { return m_compactButton; }
    SpinFlyoutView *flyoutView() const { return m_flyoutView; }
    Flyout *flyout() const;

private:
    QAbstractSpinBox *m_editor;
    bool m_compact;
    bool m_error = false;
    bool m_symbolVisible = true;
    QHBoxLayout *m_layout = nullptr;
    SpinButton *m_upButton = nullptr;
    SpinButton *m_downButton = nullptr;
    CompactSpinButton *m_compactButton = nullptr;
    SpinFlyoutView *m_flyoutView = nullptr;
    QPointer<Flyout> m_flyout;
};

} // namespace FluentQt
