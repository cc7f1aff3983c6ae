/*
 * Declares a LineEdit for passwords with a view button. passwordVisible maps onto the echo mode,
 * and viewPasswordButtonVisible maps onto the button's visibility.
 */
#pragma once

#include "fluentqt/widgets/lineedit.h"

namespace FluentQt {

// A password field whose text shows only while its view button is held.
class PasswordLineEdit : public LineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool passwordVisible READ isPasswordVisible WRITE setPasswordVisible)
    Q_PROPERTY(bool viewPasswordButtonVisible READ isViewPasswordButtonVisible WRITE setViewPasswordButtonVisible)

public:
    explicit PasswordLineEdit(QWidget *parent = nullptr);

    LineEditButton *viewButton() const { return m_viewButton; }
    bool isPasswordVisible() const;
    void setPasswordVisible(bool visible);
    bool isViewPasswordButtonVisible() const;
    void setViewPasswordButtonVisible(bool visible);

    // Overridden so the right text margin counts the view button as well as the clear button.
    void setClearButtonEnabled(bool enable) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    LineEditButton *m_viewButton = nullptr;
};

} // namespace FluentQt
