#pragma once

#include "fluentqt/foundation/fluenticon.h"

#include <QIcon>
#include <QScrollArea>

class QBoxLayout;
class QFrame;
class QVariantAnimation;

namespace FluentQt {

class ExpandButton;
class HeaderSettingCard;

// A setting card whose chevron slides a view of further rows open beneath its header.
class ExpandSettingCard : public QScrollArea
{
    Q_OBJECT
    Q_PROPERTY(bool expanded READ isExpanded WRITE setExpanded NOTIFY expandedChanged)

public:
    ExpandSettingCard(const QIcon &icon, const QString &title, const QString &content = QString(),
                      QWidget *parent = nullptr);
    ExpandSettingCard(FluentIcon icon, const QString &title, const QString &content = QString(),
                      QWidget *parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    HeaderSettingCard *headerCard() const { return m_header; }
    ExpandButton *expandButton() const { return m_expandButton; }
    QFrame *view() const { return m_view; }
    QBoxLayout *viewLayout() const { return m_viewLayout; }
    QWidget *spaceWidget() const { return m_spaceWidget; }
    QVariantAnimation *expandAnimation() const { return m_expandAnimation; }

    // The height the view wants for its rows; the card opens by this much.
    virtual int wantedViewHeight() const;

signals:
    void expandedChanged(bool expanded);

public slots:
    void addWidget(QWidget *widget);
    void setExpanded(bool expanded);
    void toggleExpanded();

protected:
    // Re-fits the card after its rows changed.
    void adjustViewSize();
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void layoutChildren();
    void onAnimationValue(const QVariant &value);

    HeaderSettingCard *m_header = nullptr;
    ExpandButton *m_expandButton = nullptr;
    QFrame *m_scrollWidget = nullptr;
    QFrame *m_view = nullptr;
    QBoxLayout *m_viewLayout = nullptr;
    QWidget *m_spaceWidget = nullptr;
    QVariantAnimation *m_expandAnimation = nullptr;
    bool m_expanded = false;
};

} // namespace FluentQt
