#pragma once

#include "fluentqt/extra/colorlineedit.h"

class QLabel;

namespace FluentQt {

// The opacity edit in percent, with a "%" that follows the typed number.
class OpacityLineEdit : public ColorLineEdit
{
    Q_OBJECT

public:
    explicit OpacityLineEdit(int alpha, QWidget *parent = nullptr);

    QLabel *suffixLabel() const { return m_suffixLabel; }
    // Puts the "%" right after the number; also needed after text set with signals blocked.
    void updateSuffixPosition();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_suffixLabel = nullptr;
};

} // namespace FluentQt
