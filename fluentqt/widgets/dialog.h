/*
 * Declares the fading dialog and exposes its frame, labels, buttons and layouts as getters and
 * read-only Qt properties, so callers and style sheets can reach them after construction. view and
 * widget return the same frame, and viewLayout and textLayout return the same layout. The yes
 * button calls validate before it accepts; yesSignal and cancelSignal follow accept and reject.
 */
#pragma once

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace FluentQt {

// A frameless modal dialog sized to its content: window-title strip, title, wrapped content and a
// yes/cancel row; it fades in centred over its parent window.
class Dialog : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QFrame *view READ view)
    Q_PROPERTY(QFrame *widget READ widget)
    Q_PROPERTY(QLabel *windowTitleLabel READ windowTitleLabel)
    Q_PROPERTY(QLabel *titleLabel READ titleLabel)
    Q_PROPERTY(QLabel *contentLabel READ contentLabel)
    Q_PROPERTY(QFrame *buttonGroup READ buttonGroup)
    Q_PROPERTY(QPushButton *yesButton READ yesButton)
    Q_PROPERTY(QPushButton *cancelButton READ cancelButton)
    Q_PROPERTY(QVBoxLayout *vBoxLayout READ vBoxLayout)
    Q_PROPERTY(QVBoxLayout *viewLayout READ viewLayout)
    Q_PROPERTY(QVBoxLayout *textLayout READ textLayout)
    Q_PROPERTY(QHBoxLayout *buttonLayout READ buttonLayout)

public:
    // Builds the empty labels and the button row; the second constructor also fills in the title
    // and content.
    explicit Dialog(QWidget *parent = nullptr);
    Dialog(const QString &title, const QString &content, QWidget *parent = nullptr);

    // view and widget both return the shadowed frame that holds every visible part.
    QFrame *view() const { return m_widget; }
    QFrame *widget() const { return m_widget; }
    QLabel *windowTitleLabel() const { return m_windowTitleLabel; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *contentLabel() const { return m_contentLabel; }
    QFrame *buttonGroup() const { return m_buttonGroup; }
    QPushButton *yesButton() const { return m_yesButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QVBoxLayout *vBoxLayout() const { return m_vBoxLayout; }
    // Returns the layout of the title and content labels, the same object that textLayout returns.
    QVBoxLayout *viewLayout() const { return m_textLayout; }
    QVBoxLayout *textLayout() const { return m_textLayout; }
    QHBoxLayout *buttonLayout() const { return m_buttonLayout; }

    // Whether the yes button may accept; the dialog stays open while it returns false.
    virtual bool validate();

signals:
    // Emitted right after accept() when a yes click passes validate.
    void yesSignal();
    // Emitted right after reject() when cancel is clicked.
    void cancelSignal();

protected:
    // Lays out, centres and fades the dialog in on each show.
    void showEvent(QShowEvent *event) override;

private:
    // Child of the translucent dialog; its drop-shadow effect is the only visible edge of the
    // window.
    QFrame *m_widget = nullptr;
    QLabel *m_titleLabel = nullptr;
    // The strip above the text area; the second constructor sets it to the same text as the title.
    QLabel *m_windowTitleLabel = nullptr;
    QLabel *m_contentLabel = nullptr;
    QFrame *m_buttonGroup = nullptr;
    QPushButton *m_yesButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QVBoxLayout *m_vBoxLayout = nullptr;
    QVBoxLayout *m_textLayout = nullptr;
    QHBoxLayout *m_buttonLayout = nullptr;
};

} // namespace FluentQt
