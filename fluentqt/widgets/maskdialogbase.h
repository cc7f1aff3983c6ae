#pragma once

#include <QColor>
#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QPropertyAnimation>

class QFrame;
class QHBoxLayout;

namespace FluentQt {

// A frameless modal dialog that covers its parent window with a translucent mask and centres a
// shadowed frame on it; it fades in on show and fades out before it closes.
class MaskDialogBase : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QFrame *widget READ widget)
    Q_PROPERTY(QWidget *windowMask READ windowMask)
    Q_PROPERTY(QHBoxLayout *hBoxLayout READ hBoxLayout)
    Q_PROPERTY(bool closableOnMaskClicked READ isClosableOnMaskClicked WRITE setClosableOnMaskClicked)
    Q_PROPERTY(bool draggable READ isDraggable WRITE setDraggable)

public:
    explicit MaskDialogBase(QWidget *parent = nullptr);

    QFrame *widget() const { return m_widget; }
    QWidget *windowMask() const { return m_windowMask; }
    QHBoxLayout *hBoxLayout() const { return m_hBoxLayout; }
    bool isClosableOnMaskClicked() const { return m_closableOnMaskClicked; }
    bool isDraggable() const { return m_draggable; }
    bool isClosing() const { return m_isClosing; }
    QColor maskColor() const { return m_maskColor; }
    int shadowBlurRadius() const { return m_shadowBlurRadius; }
    QPoint shadowOffset() const { return m_shadowOffset; }
    QColor shadowColor() const { return m_shadowColor; }

    void setClosableOnMaskClicked(bool closable);
    void setDraggable(bool draggable);
    void setShadowEffect(int blurRadius, const QPoint &offset, const QColor &color);
    void setMaskColor(const QColor &color);
    void setCenterWidgetStyleName(const QString &styleName);

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void done(int result) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

    void applyMaskStyle();
    // Covers the parent window exactly, or takes 600 x 400 without one while the size is empty.
    void fitToParentWindow();

private:
    void stackMaskBelowFrame();
    bool filterFrameDrag(QEvent *event);

    QFrame *m_widget = nullptr;
    QWidget *m_windowMask = nullptr;
    QHBoxLayout *m_hBoxLayout = nullptr;
    bool m_closableOnMaskClicked = false;
    bool m_draggable = false;
    bool m_isClosing = false;
    QPoint m_dragStartPos;
    QColor m_maskColor;
    int m_shadowBlurRadius = 60;
    QPoint m_shadowOffset = QPoint(0, 10);
    QColor m_shadowColor = QColor(0, 0, 0, 100);
    QPointer<QPropertyAnimation> m_closeFade;
};

} // namespace FluentQt
