/*
 * Declares a calendar picker that shows its calendar in a flyout and keeps the flyout animation
 * type as a Qt property, DropDown by default.
 */
#pragma once

#include "fluentqt/extra/calendarpicker.h"
#include "fluentqt/extra/flyoutanimationtype.h"

namespace FluentQt {

// A calendar picker whose calendar opens in a flyout.
class FastCalendarPicker : public CalendarPicker
{
    Q_OBJECT
    Q_PROPERTY(FluentQt::FlyoutAnimationType flyoutAnimationType READ flyoutAnimationType WRITE setFlyoutAnimationType)

public:
    explicit FastCalendarPicker(QWidget *parent = nullptr);

    FlyoutAnimationType flyoutAnimationType() const { return m_flyoutAnimationType; }
    // Read only when the popup is built, so a change applies from the next opening.
    void setFlyoutAnimationType(FluentQt::FlyoutAnimationType type) { m_flyoutAnimationType = type; }

public slots:
    void showCalendarPopup() override;

private:
    FlyoutAnimationType m_flyoutAnimationType = FlyoutAnimationType::DropDown;
};

} // namespace FluentQt
