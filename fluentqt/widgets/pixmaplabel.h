#pragma once

#include <QLabel>
#include <QPixmap>

namespace FluentQt {

// Paints its pixmap stretched over its rectangle.
class PixmapLabel : public QLabel
{
    Q_OBJECT

public:
    explicit PixmapLabel(QWidget *parent = nullptr);

    QPixmap labelPixmap() const { return m_pixmap; }

public slots:
    void setPixmap(const QPixmap &pixmap);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_pixmap;
};

} // namespace FluentQt
