/*
 * Declares the labelled switch. The checked state lives in the indicator and is read through it,
 * while this class keeps the on and off texts, the colours and the indicator position.
 * indicatorPos and setIndicatorPos are a second name for the same position, and toggleChecked does
 * the same as toggle. The indicator, label and layout are returned by accessors.
 */
#pragma once

#include <QColor>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace FluentQt {

class SwitchIndicator;

// An indicator and a text label side by side; the label shows the on or off text.
class SwitchButton : public QWidget
{
    Q_OBJECT

public:
    // Left puts the indicator before the label. Right puts it after the label, with both
    // right-aligned.
    enum IndicatorPosition { Left = 0, Right = 1 };
    Q_ENUM(IndicatorPosition)

private:
    // These properties sit in a private section, which has no effect on their use through the
    // meta-object system.
    Q_PROPERTY(bool checked READ isChecked WRITE setChecked)
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QString onText READ onText WRITE setOnText)
    Q_PROPERTY(QString offText READ offText WRITE setOffText)
    Q_PROPERTY(int spacing READ spacing WRITE setSpacing)
    Q_PROPERTY(IndicatorPosition indicatorPosition READ indicatorPosition WRITE setIndicatorPosition)
    Q_PROPERTY(IndicatorPosition indicatorPos READ indicatorPosition WRITE setIndicatorPos)
    Q_PROPERTY(QColor lightTextColor READ lightTextColor WRITE setLightTextColor)
    Q_PROPERTY(QColor darkTextColor READ darkTextColor WRITE setDarkTextColor)

public:
    explicit SwitchButton(QWidget *parent = nullptr, IndicatorPosition indicatorPosition = Left);

    bool isChecked() const;
    QString text() const;
    QString onText() const { return m_onText; }
    QString offText() const { return m_offText; }
    int spacing() const;
    IndicatorPosition indicatorPosition() const { return m_indicatorPosition; }
    QColor lightTextColor() const { return m_lightTextColor; }
    QColor darkTextColor() const { return m_darkTextColor; }

    SwitchIndicator *indicator() const { return m_indicator; }
    QLabel *label() const { return m_label; }
    QHBoxLayout *hBox() const { return m_hBox; }

    // The widget installs this on itself to forward press, release and hover to the indicator.
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // Forwarded from the indicator's checkedChanged, which fires on each toggle.
    void checkedChanged(bool checked);

public slots:
    void setChecked(bool checked);
    void toggle();
    void toggleChecked();
    void setText(const QString &text);
    void setOnText(const QString &text);
    void setOffText(const QString &text);
    void setSpacing(int spacing);
    void setLightTextColor(const QColor &color);
    void setDarkTextColor(const QColor &color);
    // Stores and applies both colours together; the single-colour setters keep the other theme's
    // current colour.
    void setTextColor(const QColor &light, const QColor &dark);
    void setCheckedIndicatorColor(const QColor &light, const QColor &dark);
    void setIndicatorPosition(FluentQt::SwitchButton::IndicatorPosition pos);
    void setIndicatorPos(FluentQt::SwitchButton::IndicatorPosition pos);

private:
    void refreshLabel();

    SwitchIndicator *m_indicator = nullptr;
    QLabel *m_label = nullptr;
    QHBoxLayout *m_hBox = nullptr;
    IndicatorPosition m_indicatorPosition = Left;
    // Set in the constructor to the translated On and Off.
    QString m_onText;
    QString m_offText;
    // Invalid until a text colour is set.
    QColor m_lightTextColor;
    QColor m_darkTextColor;
};

using IndicatorPosition = SwitchButton::IndicatorPosition;

} // namespace FluentQt
