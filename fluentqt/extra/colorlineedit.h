#pragma once

#include "fluentqt/widgets/lineedit.h"

namespace FluentQt {

// A 136 x 33 edit of one colour component; valueChanged follows user edits that satisfy the
// validator, never text set by code.
class ColorLineEdit : public LineEdit
{
    Q_OBJECT

public:
    explicit ColorLineEdit(int value, QWidget *parent = nullptr);

signals:
    void valueChanged(const QString &value);

private:
    void onTextEdited(const QString &text);
};

} // namespace FluentQt
