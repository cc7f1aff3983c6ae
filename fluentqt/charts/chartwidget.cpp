/*
 * Holds a JSON option and a theme name and paints them as a chart. The setters and reload only
 * mark a restart and schedule a repaint. The next paintEvent restarts the 900 ms animation from 0,
 * and its values drive m_progress and further repaints until finished emits loadFinished. Painting
 * fills the background, draws the title and dispatches to a renderer by the first series type.
 * Mouse moves and leave events feed the hover state that the renderers receive.
 */
#include "fluentqt/charts/chartwidget.h"

#include "fluentqt/charts/chartpainting.h"
#include "fluentqt/charts/chartrenderers.h"
#include "fluentqt/foundation/thememanager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace FluentQt {

ChartWidget::ChartWidget(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    // Mouse tracking delivers move events without a pressed button, for hover feedback.
    setAttribute(Qt::WA_MouseTracking);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(900);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    // The animation applies its own OutCubic curve; the gauge renderer eases the received progress
    // again.
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        // Progress is forced to exactly 1 for the final frame.
        m_progress = 1.0;
        update();
        emit loadFinished(true);
    });
    auto *theme = ThemeManager::instance();
    connect(theme, &ThemeManager::effectiveThemeChanged, this, [this] {
        // Only the "auto" theme repaints on a change of the effective theme.
        if (m_chartTheme == QLatin1String("auto"))
            update();
    });
    // Accent changes always repaint, since palette entry 0 and the gauge use the current accent.
    connect(theme, &ThemeManager::accentColorChanged, this, qOverload<>(&QWidget::update));
}

ChartWidget::~ChartWidget() = default;

QSize ChartWidget::sizeHint() const
{
    return QSize(520, 320);
}

void ChartWidget::setOption(const QJsonObject &option)
{
    // An identical option neither replays the entrance nor emits optionChanged.
    if (option == m_option)
        return;
    m_option = option;
    m_restartPending = true;
    update();
    emit optionChanged(m_option);
}

void ChartWidget::setOptionJson(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    // Invalid JSON, or a top level that is not an object, is ignored and the current option stays.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return;
    setOption(document.object());
}

void ChartWidget::setChartTheme(const QString &theme)
{
    const QString trimmed = theme.trimmed();
    // An empty or blank name means "auto", and names compare case-insensitively, so " Dark "
    // becomes "dark".
    const QString name = trimmed.isEmpty() ? QStringLiteral("auto") : trimmed.toLower();
    if (name == m_chartTheme)
        return;
    m_chartTheme = name;
    m_restartPending = true;
    update();
    emit chartThemeChanged(m_chartTheme);
}

void ChartWidget::reload()
{
    // Replays the entrance with the same option.
    m_restartPending = true;
    update();
}

void ChartWidget::mouseMoveEvent(QMouseEvent *event)
{
    m_hoverPos = event->position();
    m_hovering = true;
    update();
    QWidget::mouseMoveEvent(event);
}

void ChartWidget::leaveEvent(QEvent *event)
{
    if (m_hovering) {
        m_hovering = false;
        update();
    }
    QWidget::leaveEvent(event);
}

void ChartWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    update();
}

void ChartWidget::paintEvent(QPaintEvent *)
{
    // Restarting here rather than in the setters means several changes before one paint restart
    // the animation once. m_restartPending starts true, so the first paint plays the entrance.
    if (m_restartPending) {
        m_restartPending = false;
        m_animation->stop();
        m_progress = 0.0;
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(1.0);
        m_animation->start();
        // Asks for another frame now that progress has dropped back to 0.
        update();
    }

    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.fillRect(rect(), chartBackgroundColor());
    // The renderers draw within a 10 px margin.
    const QRectF bounds = QRectF(rect()).adjusted(10, 10, -10, -10);

    const QString title = chartTitle(m_option);
    if (!title.isEmpty()) {
        // The title font is one step larger and bold, and it stays set on the painter when the
        // renderer is called.
        QFont titleFont = resizedFont(painter.font(), 1);
        titleFont.setWeight(QFont::Bold);
        painter.setFont(titleFont);
        painter.setPen(chartTitleColor());
        painter.drawText(bounds.adjusted(16, 16, -16, 0), Qt::AlignTop | Qt::AlignHCenter, title);
    }

    // A missing series or type gives an empty string, which falls through to the cartesian chart.
    const QString type = firstChartSeries(m_option).value(QStringLiteral("type")).toString();
    if (type == QLatin1String("pie"))
        paintPieChart(&painter, bounds, m_option, m_progress, m_hovering, m_hoverPos);
    else if (type == QLatin1String("gauge"))
        paintGaugeChart(&painter, bounds, m_option, m_progress);
    else if (type == QLatin1String("radar"))
        paintRadarChart(&painter, bounds, m_option, m_progress, m_hovering, m_hoverPos);
    else if (type == QLatin1String("heatmap"))
        paintHeatmapChart(&painter, bounds, m_option, m_progress, m_hovering, m_hoverPos);
    else
        paintCartesianChart(&painter, bounds, m_option, m_progress, m_hovering, m_hoverPos);
}

} // namespace FluentQt

#include "moc_chartwidget.cpp"
