/*
 * Declares the acrylic FlyoutView; its brush is owned through a unique_ptr to a forward-declared
 * type, so the destructor is declared here and defined in the source file.
 */
#pragma once

#include "fluentqt/extra/flyoutview.h"

#include <QPainterPath>

#include <memory>

namespace FluentQt {

class AcrylicBrush;

// A FlyoutView painted with the blurred screen behind it.
class AcrylicFlyoutView : public FlyoutView
{
    Q_OBJECT

public:
    explicit AcrylicFlyoutView(QWidget *parent = nullptr);
    AcrylicFlyoutView(const QString &title, const QString &content, const QIcon &icon = QIcon(),
                      const QImage &image = QImage(), bool isClosable = false, QWidget *parent = nullptr);
    ~AcrylicFlyoutView() override;

    AcrylicBrush *acrylicBrush() const { return m_acrylicBrush.get(); }
    // paintEvent calls this on every paint, so an override moves the brush's fill but not the
    // outline, which follows rect().
    virtual QPainterPath clipPath() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<AcrylicBrush> m_acrylicBrush;
};

} // namespace FluentQt
