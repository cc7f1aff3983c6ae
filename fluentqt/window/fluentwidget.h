/*
 * Declares the plain frameless window: a replaceable title bar held through QPointer, a
 * NativeFrameHandler owned through unique_ptr, and a light/dark background pair that paintEvent
 * uses unless Mica is on. The system title bar button flag is only stored and read here.
 */
#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace FluentQt {

// Only forward-declared here; the destructor is defined in the .cpp, where the full type is
// visible to unique_ptr.
class NativeFrameHandler;

// A plain frameless window with a title bar over its whole width and a painted background.
class FluentWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool micaEffectEnabled READ micaEffectEnabled WRITE setMicaEffectEnabled)
    Q_PROPERTY(QColor lightBackgroundColor READ lightBackgroundColor)
    Q_PROPERTY(QColor darkBackgroundColor READ darkBackgroundColor)

public:
    explicit FluentWidget(QWidget *parent = nullptr);
    ~FluentWidget() override;

    QWidget *titleBar() const { return m_titleBar; }
    NativeFrameHandler *frameHandler() const { return m_frameHandler.get(); }
    bool micaEffectEnabled() const { return m_micaEnabled; }
    bool isSystemTitleBarButtonVisible() const { return m_systemTitleBarButtonVisible; }
    QColor lightBackgroundColor() const { return m_lightBackgroundColor; }
    QColor darkBackgroundColor() const { return m_darkBackgroundColor; }
    // The fill of the present theme (transparent under Mica).
    QColor backgroundColor() const;

public slots:
    void setMicaEffectEnabled(bool enabled);
    void setSystemTitleBarButtonVisible(bool visible);
    void setCustomBackgroundColor(const QColor &light, const QColor &dark);
    void setTitleBar(QWidget *titleBar);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;
    void changeEvent(QEvent *event) override;

private:
    void placeTitleBar();

    // A QPointer because a replaced title bar is deleted later and any bar may be destroyed by its
    // owner.
    QPointer<QWidget> m_titleBar;
    std::unique_ptr<NativeFrameHandler> m_frameHandler;
    // Used while Mica is off, depending on the present theme.
    QColor m_lightBackgroundColor{240, 244, 249};
    QColor m_darkBackgroundColor{32, 32, 32};
    bool m_micaEnabled = false;
    bool m_systemTitleBarButtonVisible = false;
};

} // namespace FluentQt
