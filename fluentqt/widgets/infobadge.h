#pragma once

#include "fluentqt/widgets/infolevel.h"

#include <QColor>
#include <QLabel>

namespace FluentQt {

class InfoBadgeManager;

// A pill with a short text, coloured by its level or by custom colours; the text colour comes from
// the theme's template (white on the deep light colours, black on the bright dark ones).
class InfoBadge : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QColor lightBackgroundColor READ lightBackgroundColor WRITE setLightBackgroundColor)
    Q_PROPERTY(QColor darkBackgroundColor READ darkBackgroundColor WRITE setDarkBackgroundColor)

public:
    explicit InfoBadge(QWidget *parent = nullptr);
    InfoBadge(const QString &text, FluentQt::InfoLevel level, QWidget *parent = nullptr);

    InfoLevel level() const { return m_level; }
    QColor lightBackgroundColor() const { return m_lightBackgroundColor; }
    QColor darkBackgroundColor() const { return m_darkBackgroundColor; }
    InfoBadgeManager *manager() const { return m_manager; }
    // The colour the badge paints with now.
    QColor backgroundColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void setLevel(FluentQt::InfoLevel level);
    void setLightBackgroundColor(const QColor &color);
    void setDarkBackgroundColor(const QColor &color);
    void setManager(FluentQt::InfoBadgeManager *manager);

signals:
    void levelChanged(FluentQt::InfoLevel level);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyLevelStyle();

    InfoLevel m_level = InfoLevel::Attention;
    QColor m_lightBackgroundColor;
    QColor m_darkBackgroundColor;
    InfoBadgeManager *m_manager = nullptr;
};

} // namespace FluentQt
