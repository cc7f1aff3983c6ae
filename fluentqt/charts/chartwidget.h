#pragma once

#include <QJsonObject>
#include <QPointF>
#include <QWidget>

class QVariantAnimation;

namespace FluentQt {

// A chart drawn from a JSON option object: the type of the first series picks a pie, gauge,
// radar or heatmap renderer, anything else the cartesian chart of line, bar and scatter series.
// Every new option or theme name replays a short entrance animation.
class ChartWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QJsonObject option READ option WRITE setOption NOTIFY optionChanged)
    Q_PROPERTY(QString chartTheme READ chartTheme WRITE setChartTheme NOTIFY chartThemeChanged)

public:
    explicit ChartWidget(QWidget *parent = nullptr);
    ~ChartWidget() override;

    QJsonObject option() const { return m_option; }
    QString chartTheme() const { return m_chartTheme; }
    QSize sizeHint() const override;

    // Entrance progress 0..1 handed to the renderers.
    double progress() const { return m_progress; }
    bool isHovering() const { return m_hovering; }
    QVariantAnimation *animation() const { return m_animation; }

public slots:
    void setOption(const QJsonObject &option);
    void setOptionJson(const QString &json);
    void setChartTheme(const QString &theme);
    void reload();

signals:
    void optionChanged(QJsonObject option);
    void chartThemeChanged(QString theme);
    void loadFinished(bool ok);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QJsonObject m_option;
    QString m_chartTheme = QStringLiteral("auto");
    QVariantAnimation *m_animation = nullptr;
    double m_progress = 0.0;
    bool m_restartPending = true;
    bool m_hovering = false;
    QPointF m_hoverPos;
};

} // namespace FluentQt
