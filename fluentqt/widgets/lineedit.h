/*
 * Declares the line edit's state: the layout and clear button built at set-up, flags for clear and
 * error, two custom focus colours, side-button lists that size the text margins, and guarded
 * pointers to the completer and its menu. Virtual factory hooks let subclasses supply their own
 * context and completion menus.
 */
#pragma once

#include "fluentqt/widgets/completermenu.h"
#include "fluentqt/widgets/lineeditbutton.h"

#include <QColor>
#include <QCompleter>
#include <QLineEdit>
#include <QList>
#include <QPointer>

class QCompleter;
class QHBoxLayout;

namespace FluentQt {

class LineEditMenu;

// The library's single-line input: clear button, error state, coloured focus underline,
// a Fluent context menu and a completion drop-down.
class LineEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QHBoxLayout *hBoxLayout READ hBoxLayout)
    Q_PROPERTY(FluentQt::LineEditButton *clearButton READ clearButton)
    Q_PROPERTY(bool isClearButtonEnabled READ isClearButtonEnabled WRITE setClearButtonEnabled)
    Q_PROPERTY(bool isError READ isError WRITE setError)
    Q_PROPERTY(QColor lightFocusedBorderColor READ lightFocusedBorderColor WRITE setLightFocusedBorderColor)
    Q_PROPERTY(QColor darkFocusedBorderColor READ darkFocusedBorderColor WRITE setDarkFocusedBorderColor)
    Q_PROPERTY(FluentQt::CompleterMenu *completerMenu READ completerMenu)

public:
    explicit LineEdit(QWidget *parent = nullptr);
    explicit LineEdit(const QString &text, QWidget *parent = nullptr);
    ~LineEdit() override;

    QHBoxLayout *hBoxLayout() const { return m_hBoxLayout; }
    LineEditButton *clearButton() const { return m_clearButton; }
    bool isClearButtonEnabled() const { return m_isClearButtonEnabled; }
    bool isError() const { return m_isError; }
    QColor lightFocusedBorderColor() const { return m_lightFocusedBorderColor; }
    QColor darkFocusedBorderColor() const { return m_darkFocusedBorderColor; }
    CompleterMenu *completerMenu() const { return m_completerMenu; }
    QList<LineEditButton *> leftButtons() const { return m_leftButtons; }
    QList<LineEditButton *> rightButtons() const { return m_rightButtons; }

    // The completer drives the library's completion menu; QLineEdit's own pop-up stays off.
    void setCompleter(QCompleter *completer);
    QCompleter *completer() const { return m_completer; }

    void setError(bool isError);
    void setLightFocusedBorderColor(const QColor &color);
    void setDarkFocusedBorderColor(const QColor &color);
    // The colour of the focus underline now: critical on error, else the custom or accent colour.
    QColor focusedBorderColor() const;

    // Also resets the left and right text margins from the side-button counts.
    virtual void setClearButtonEnabled(bool enable);
    virtual void setCompleterMenu(CompleterMenu *menu);
    // Called by showCompleterMenu on first use; if it returns null, no menu shows.
    virtual CompleterMenu *createCompleterMenu();
    // Called on each right-click; returning null shows no menu.
    virtual LineEditMenu *createContextMenu();

signals:
    void focusIn();
    void focusOut();

public slots:
    void onTextChanged(const QString &text);
    void onTextEdited(const QString &text);
    void showCompleterMenu();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

    // Sets the flag alone and leaves the text margins and the clear button's visibility untouched.
    void storeClearButtonEnabled(bool enable) { m_isClearButtonEnabled = enable; }

private:
    void setUp();

    QHBoxLayout *m_hBoxLayout = nullptr;
    LineEditButton *m_clearButton = nullptr;
    // Read by the focus and text handlers, which never show the button while it is false.
    bool m_isClearButtonEnabled = false;
    // Only the counts of these lists are used here, to size the text margins.
    QList<LineEditButton *> m_leftButtons;
    QList<LineEditButton *> m_rightButtons;
    // While set, the focus underline takes the critical colour.
    bool m_isError = false;
    // Invalid until set; both colours go to customColorOrAccent for the focus underline.
    QColor m_lightFocusedBorderColor;
    QColor m_darkFocusedBorderColor;
    // Guarded, so it turns null if the completer is destroyed; each completion step checks it
    // before use.
    QPointer<QCompleter> m_completer;
    // Has no parent widget, so the edit deletes it.
    QPointer<CompleterMenu> m_completerMenu;
};

} // namespace FluentQt
