#pragma once

#include "fluentqt/widgets/elidedtooltip.h"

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

    // A single-line label that may be narrower than its text paints it elided with "…" and
    // shows the whole text as its tool tip; text() and the accessible name stay whole.
    // Qt::ElideNone (the default) paints as QLabel does.
    Qt::TextElideMode elideMode() const { return m_elideMode; }
    void setElideMode(Qt::TextElideMode mode);
    // The text as painted at the present width.
    QString displayedText() const;
    bool isElided() const;

    QSize minimumSizeHint() const override;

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
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyTextColor();
    // Chosen colours also go into the label's own sheet: the template's colour would win over
    // the palette.
    void applyCustomColorSheet();
    void syncElidedToolTip();
    int textWidth() const;

    QColor m_lightColor;
    QColor m_darkColor;
    Qt::TextElideMode m_elideMode = Qt::ElideNone;
    ElidedToolTip m_elidedToolTip;
};

} // namespace FluentQt
