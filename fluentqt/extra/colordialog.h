/*
 * Declares the interface of the colour dialog, which is built on the masked dialog base. The
 * dialog keeps two colours: the one it was opened with and the one being edited. Every child
 * control is exposed through a read-only accessor so that callers can inspect or restyle it. Only
 * the color property has a setter; oldColor and alphaEnabled have none. Forward declarations keep
 * the widget classes out of this header, so including it pulls in only the dialog base and QColor.
 */
#pragma once

#include "fluentqt/widgets/maskdialogbase.h"

#include <QColor>

class QFrame;
class QLabel;
class QScrollArea;

namespace FluentQt {

class BrightnessSlider;
class ColorCard;
class ColorLineEdit;
class HexColorLineEdit;
class HuePanel;
class OpacityLineEdit;
class PrimaryPushButton;
class PushButton;

// The library's modal colour picker. Every control edits one current colour; OK announces it
// only when it differs from the colour the dialog was opened with.
class ColorDialog : public MaskDialogBase
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QColor oldColor READ oldColor)
    Q_PROPERTY(bool alphaEnabled READ isAlphaEnabled)

public:
    ColorDialog(const QColor &color, const QString &title, QWidget *parent = nullptr, bool alphaEnabled = false);

    QColor color() const { return m_color; }
    QColor oldColor() const { return m_oldColor; }
    bool isAlphaEnabled() const { return m_alphaEnabled; }

    QScrollArea *scrollArea() const { return m_scrollArea; }
    QWidget *scrollWidget() const { return m_scrollWidget; }
    QFrame *buttonGroup() const { return m_buttonGroup; }
    PrimaryPushButton *yesButton() const { return m_yesButton; }
    PushButton *cancelButton() const { return m_cancelButton; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *editLabel() const { return m_editLabel; }
    QLabel *opacityLabel() const { return m_opacityLabel; }
    HuePanel *huePanel() const { return m_huePanel; }
    ColorCard *newColorCard() const { return m_newColorCard; }
    ColorCard *oldColorCard() const { return m_oldColorCard; }
    BrightnessSlider *brightSlider() const { return m_brightSlider; }
    HexColorLineEdit *hexLineEdit() const { return m_hexLineEdit; }
    ColorLineEdit *redLineEdit() const { return m_redLineEdit; }
    ColorLineEdit *greenLineEdit() const { return m_greenLineEdit; }
    ColorLineEdit *blueLineEdit() const { return m_blueLineEdit; }
    OpacityLineEdit *opacityLineEdit() const { return m_opacityLineEdit; }

signals:
    void colorChanged(const QColor &color);

public slots:
    void setColor(const QColor &color);
    void setColor(const QColor &color, bool movePicker);
    void updateStyle();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setUpWidgets(const QString &title);
    void placeWidgets();
    void connectSignals();
    void onYesButtonClicked();
    // ColorLineEdit::valueChanged carries only the text, so the component index here has to be
    // supplied when each component edit is connected.
    void onComponentEdited(int component, const QString &text);

    // These three hold the dialog's state. The pointers below are child controls and stay null
    // until they are assigned.
    bool m_alphaEnabled = false;
    QColor m_oldColor;
    QColor m_color;
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_scrollWidget = nullptr;
    QFrame *m_buttonGroup = nullptr;
    PrimaryPushButton *m_yesButton = nullptr;
    PushButton *m_cancelButton = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_editLabel = nullptr;
    QLabel *m_redLabel = nullptr;
    QLabel *m_greenLabel = nullptr;
    QLabel *m_blueLabel = nullptr;
    QLabel *m_opacityLabel = nullptr;
    HuePanel *m_huePanel = nullptr;
    ColorCard *m_newColorCard = nullptr;
    ColorCard *m_oldColorCard = nullptr;
    BrightnessSlider *m_brightSlider = nullptr;
    HexColorLineEdit *m_hexLineEdit = nullptr;
    ColorLineEdit *m_redLineEdit = nullptr;
    ColorLineEdit *m_greenLineEdit = nullptr;
    ColorLineEdit *m_blueLineEdit = nullptr;
    OpacityLineEdit *m_opacityLineEdit = nullptr;
};

} // namespace FluentQt
