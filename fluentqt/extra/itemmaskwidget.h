/*
 * Declares the picker's selection band, which keeps the columns it reads its texts from and one
 * background color per theme; every setter triggers a repaint.
 */
#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

namespace FluentQt {

class CycleListWidget;

// The accent band across the middle row of a picker panel; it repaints the texts passing under it.
class ItemMaskWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor lightBackgroundColor READ lightBackgroundColor WRITE setLightBackgroundColor)
    Q_PROPERTY(QColor darkBackgroundColor READ darkBackgroundColor WRITE setDarkBackgroundColor)

public:
    // The height is fixed at one 37-pixel row.
    explicit ItemMaskWidget(const QList<CycleListWidget *> &listWidgets, QWidget *parent = nullptr);

    QList<CycleListWidget *> listWidgets() const { return m_listWidgets; }
    QColor lightBackgroundColor() const { return m_lightBackgroundColor; }
    QColor darkBackgroundColor() const { return m_darkBackgroundColor; }

public slots:
    void setListWidgets(const QList<FluentQt::CycleListWidget *> &widgets);
    void setLightBackgroundColor(const QColor &color);
    void setDarkBackgroundColor(const QColor &color);
    void setCustomBackgroundColor(const QColor &light, const QColor &dark);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Not owned; null entries are skipped when painting.
    QList<CycleListWidget *> m_listWidgets;
    // The light or dark color is picked at each paint by the current theme.
    QColor m_lightBackgroundColor;
    QColor m_darkBackgroundColor;
};

} // namespace FluentQt
