#pragma once

#include "fluentqt/extra/flyoutviewbase.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QVBoxLayout>

class QLabel;

namespace FluentQt {

class IconWidget;
class ImageLabel;
class TransparentToolButton;

// A flyout content with an image over a row of icon, texts and close button. The parent-only
// constructor builds none of it, so addWidget then does nothing; the content constructor builds
// all of it.
class FlyoutView : public FlyoutViewBase
{
    Q_OBJECT

public:
    explicit FlyoutView(QWidget *parent = nullptr);
    FlyoutView(const QString &title, const QString &content, const QIcon &icon = QIcon(),
               const QImage &image = QImage(), bool isClosable = false, QWidget *parent = nullptr);

    void addWidget(QWidget *widget, int stretch = 0, Qt::Alignment alignment = {}) override;

    ImageLabel *imageLabel() const { return m_imageLabel; }
    QHBoxLayout *viewLayout() const { return m_viewLayout; }
    QVBoxLayout *widgetLayout() const { return m_widgetLayout; }
    QVBoxLayout *vBoxLayout() const { return m_vBoxLayout; }
    IconWidget *iconWidget() const { return m_iconWidget; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *contentLabel() const { return m_contentLabel; }
    TransparentToolButton *closeButton() const { return m_closeButton; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    ImageLabel *m_imageLabel = nullptr;
    QHBoxLayout *m_viewLayout = nullptr;
    QVBoxLayout *m_widgetLayout = nullptr;
    QVBoxLayout *m_vBoxLayout = nullptr;
    IconWidget *m_iconWidget = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_contentLabel = nullptr;
    TransparentToolButton *m_closeButton = nullptr;
};

} // namespace FluentQt
