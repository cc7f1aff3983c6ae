#pragma once

#include "fluentqt/extra/flyoutviewbase.h"
#include "fluentqt/extra/teachingtiptailposition.h"

#include <QIcon>
#include <QImage>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace FluentQt {

class IconWidget;
class ImageLabel;
class TransparentToolButton;

// Breaks text into lines of at most n characters, preferring a blank in the second half of each
// line; n <= 0 leaves it whole.
QString wrapTeachingTipText(const QString &text, int n);
// The wrap widths of the title and the content for a screen of the given available width.
int teachingTipTitleWrap(int availableWidth);
int teachingTipContentWrap(int availableWidth);

// The content of a teaching tip: icon, bold title, content text, close button and an optional
// image, laid out around the side the tail points from.
class TeachingTipView : public FlyoutViewBase
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString content READ content WRITE setContent)
    Q_PROPERTY(bool closable READ isClosable WRITE setClosable)

public:
    TeachingTipView(const QString &title, const QString &content, const QIcon &icon = QIcon(),
                    const QImage &image = QImage(), bool isClosable = true,
                    TeachingTipTailPosition tailPosition = TeachingTipTailPosition::Bottom, QWidget *parent = nullptr);
    ~TeachingTipView() override;

    QString title() const { return m_title; }
    QString content() const { return m_content; }
    bool isClosable() const { return m_closable; }
    TeachingTipTailPosition tailPosition() const { return m_tailPosition; }
    void setTailPosition(TeachingTipTailPosition position);

    IconWidget *iconWidget() const { return m_iconWidget; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *contentLabel() const { return m_contentLabel; }
    ImageLabel *imageLabel() const { return m_imageLabel; }
    TransparentToolButton *closeButton() const { return m_closeButton; }
    QVBoxLayout *vBoxLayout() const { return m_vBoxLayout; }
    QHBoxLayout *viewLayout() const { return m_viewLayout; }
    QVBoxLayout *widgetLayout() const { return m_widgetLayout; }
    QHBoxLayout *sideLayout() const { return m_sideLayout; }

    void addWidget(QWidget *widget, int stretch = 0, Qt::Alignment alignment = {}) override;

public slots:
    void setTitle(const QString &title);
    void setContent(const QString &content);
    void setClosable(bool closable);

private:
    void updateLayout();

    IconWidget *m_iconWidget = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_contentLabel = nullptr;
    ImageLabel *m_imageLabel = nullptr;
    TransparentToolButton *m_closeButton = nullptr;
    QVBoxLayout *m_vBoxLayout = nullptr;
    QHBoxLayout *m_viewLayout = nullptr;
    QVBoxLayout *m_widgetLayout = nullptr;
    QHBoxLayout *m_sideLayout = nullptr;
    QString m_title;
    QString m_content;
    bool m_closable = true;
    TeachingTipTailPosition m_tailPosition = TeachingTipTailPosition::Bottom;
};

} // namespace FluentQt
