#pragma once

#include "fluentqt/extra/colorlineedit.h"

#include <QColor>

class QLabel;

namespace FluentQt {

// The hexadecimal colour edit behind a "#" prefix: eight digits, alpha first, with alpha; six without.
class HexColorLineEdit : public ColorLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QColor::NameFormat colorFormat READ colorFormat)

public:
    explicit HexColorLineEdit(const QColor &color, QWidget *parent = nullptr, bool alphaEnabled = false);

    QColor::NameFormat colorFormat() const { return m_alphaEnabled ? QColor::HexArgb : QColor::HexRgb; }
    QLabel *prefixLabel() const { return m_prefixLabel; }

public slots:
    void setColor(const QColor &color);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Keeps the text clear of the "#", whatever padding the template gives the prefix.
    void fitTextAfterPrefix();

    bool m_alphaEnabled = false;
    QLabel *m_prefixLabel = nullptr;
};

} // namespace FluentQt
