/*
 * Declares the progress card. Title and content are Qt properties backed by the two labels, done
 * notifies through doneChanged, and the rotation angle and step are properties too. Every setState
 * and setDone overload ends in setState(bool): setState() means not done, and setDone() means
 * done.
 */
#pragma once

#include <QTimer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;

namespace FluentQt {

class StateCloseButton;

// A small accent card for a running task; marked done it fades out and deletes itself.
class StateToolTip : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString content READ content WRITE setContent)
    Q_PROPERTY(bool done READ isDone WRITE setState NOTIFY doneChanged)
    Q_PROPERTY(int rotateAngle READ rotateAngle WRITE setRotateAngle)
    Q_PROPERTY(int deltaAngle READ deltaAngle WRITE setDeltaAngle)

public:
    StateToolTip(const QString &title, const QString &content, QWidget *parent = nullptr);

    QString title() const;
    QString content() const;
    bool isDone() const { return m_isDone; }
    int rotateAngle() const { return m_rotateAngle; }
    int deltaAngle() const { return m_deltaAngle; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *contentLabel() const { return m_contentLabel; }
    StateCloseButton *closeButton() const { return m_closeButton; }
    // True while the sync icon spins; fadeOut stops it.
    bool isRotating() const { return m_rotateTimer.isActive(); }

public slots:
    void setTitle(const QString &title);
    void setContent(const QString &content);
    void setState(bool done);
    // The same as setState(false).
    void setState() { setState(false); }
    void setDone(bool done) { setState(done); }
    void setDone() { setState(true); }
    void setRotateAngle(int angle);
    // Used from the next timer tick; a negative value spins the icon the other way.
    void setDeltaAngle(int angle) { m_deltaAngle = angle; }

signals:
    void closedSignal();
    void doneChanged(bool done);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void relayout();
    void fadeOut();

    QLabel *m_titleLabel = nullptr;
    QLabel *m_contentLabel = nullptr;
    StateCloseButton *m_closeButton = nullptr;
    QGraphicsOpacityEffect *m_opacityEffect = nullptr;
    QPropertyAnimation *m_opacityAnimation = nullptr;
    // Drives the spinner and is started by the constructor.
    QTimer m_rotateTimer;
    bool m_isDone = false;
    // setRotateAngle keeps this within 0..359.
    int m_rotateAngle = 0;
    int m_deltaAngle = 20;
};

} // namespace FluentQt
