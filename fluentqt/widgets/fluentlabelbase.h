#pragma once

#include <QColor>
#include <QLabel>

namespace FluentQt {

// A label whose text colour follows the theme; the typography classes only change name, size and weight.
class FluentLabelBase : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QColor lightColor READ lightColor WRITE setLightColor)
    Q_PROPERTY(QColor darkColor READ darkColor WRITE setDarkColor)
    Q_PROPERTY(int pixelFontSize READ pixelFontSize WRITE setPixelFontSize)
    Q_PROPERTY(bool strikeOut READ strikeOut WRITE setStrikeOut)
    Q_PROPERTY(bool underline READ underline WRITE setUnderline)

public:
    explicit FluentLabelBase(QWidget *parent = nullptr);
    explicit FluentLabelBase(const QString &text, QWidget *parent = nullptr);

    QColor lightColor() const { return m_lightColor; }
    QColor darkColor() const { return m_darkColor; }
    int pixelFontSize() const { return font().pixelSize(); }
    bool strikeOut() const { return font().strikeOut(); }
    bool underline() const { return font().underline(); }

public slots:
    void setLightColor(const QColor &color);
    void setDarkColor(const QColor &color);
    void setTextColor(const QColor &light, const QColor &dark);
    void setPixelFontSize(int size);
    void setStrikeOut(bool strikeOut);
    void setUnderline(bool underline);

protected:
    // Font, style name and the default colours; every typography constructor runs it again.
    void setTypography(const QString &styleName, int pixelSize, int weight);
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void applyTextColor();

    QColor m_lightColor;
    QColor m_darkColor;
};

} // namespace FluentQt
