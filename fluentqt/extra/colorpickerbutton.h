/*
 * Declares the colour swatch button. Color, title and alphaEnabled are properties, and only color
 * notifies, through colorChanged. The title becomes the tooltip and the dialog's title;
 * alphaEnabled is handed to the dialog and decides whether the swatch shows transparency.
 */
#pragma once

#include <QColor>
#include <QToolButton>

namespace FluentQt {

// A swatch of the chosen colour; a click opens the colour dialog.
class ColorPickerButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(bool alphaEnabled READ isAlphaEnabled WRITE setAlphaEnabled)

public:
    explicit ColorPickerButton(const QColor &color = QColor(), QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    QString title() const { return m_title; }
    bool isAlphaEnabled() const { return m_alphaEnabled; }

signals:
    void colorChanged(const QColor &color);

public slots:
    void setColor(const QColor &color);
    void setTitle(const QString &title);
    void setAlphaEnabled(bool enabled);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showColorDialog();

    QColor m_color;
    QString m_title;
    bool m_alphaEnabled = false;
};

} // namespace FluentQt
