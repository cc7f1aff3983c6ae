#pragma once

#include <QIcon>
#include <QPointer>
#include <QSize>
#include <QWidget>

namespace FluentQt {

class IconWidget;

// A cover with the application icon in its middle that a Fluent window lays over itself while
// it gets ready; finish takes it away.
class SplashScreen : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QSize iconSize READ iconSize WRITE setIconSize)

public:
    explicit SplashScreen(const QIcon &icon = QIcon(), QWidget *parent = nullptr);

    QIcon icon() const { return m_icon; }
    QSize iconSize() const { return m_iconSize; }
    QWidget *titleBar() const { return m_titleBar; }
    IconWidget *iconWidget() const { return m_iconWidget; }

public slots:
    void setIcon(const QIcon &icon);
    void setIconSize(const QSize &size);
    // The splash screen owns the title bar and keeps it hidden; an older one is released.
    void setTitleBar(QWidget *titleBar);
    void finish();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void centreIcon();

    QIcon m_icon;
    QSize m_iconSize{96, 96};
    QPointer<QWidget> m_titleBar;
    IconWidget *m_iconWidget = nullptr;
};

} // namespace FluentQt
