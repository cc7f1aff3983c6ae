/*
 * Gives the component edit its starting number and a validator that allows 0..255. User edits are
 * forwarded only when the validator accepts the whole text.
 */
#include "fluentqt/extra/colorlineedit.h"

#include <QIntValidator>

namespace FluentQt {

ColorLineEdit::ColorLineEdit(int value, QWidget *parent)
    : LineEdit(parent)
{
    setText(QString::number(value));
    setFixedSize(136, 33);
    setClearButtonEnabled(true);
    setValidator(new QIntValidator(0, 255, this));
    connect(this, &QLineEdit::textEdited, this, &ColorLineEdit::onTextEdited);
}

void ColorLineEdit::onTextEdited(const QString &text)
{
    if (const QValidator *v = validator()) {
        QString copy = text;
        int pos = 0;
        // Intermediate text, such as an emptied field, is dropped, so clearing the edit sends
        // nothing.
        if (v->validate(copy, pos) != QValidator::Acceptable)
            return;
    }
    emit valueChanged(text);
}

} // namespace FluentQt

#include "moc_colorlineedit.cpp"
