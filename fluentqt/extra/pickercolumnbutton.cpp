/*
 * Implements one column of a picker field as a flat push button that shows its name until it holds
 * a value, then that value's formatted text. The formatter falls back to a plain one the button
 * owns and also produces the texts of the panel column. Style templates select on the properties
 * hasValue, hasBorder and align, so changes re-polish the button.
 */
#include "fluentqt/extra/pickercolumnbutton.h"

#include "fluentqt/extra/pickercolumnformatter.h"
#include "fluentqt/foundation/stylesheet.h"

namespace FluentQt {

PickerColumnButton::PickerColumnButton(const QString &name, const QList<QVariant> &items, int width,
                                       Qt::Alignment alignment, PickerColumnFormatter *formatter, QWidget *parent)
    : QPushButton(name, parent)
    , m_name(name)
    , m_items(items)
{
    // Parented to the button, so it lives as long as the button does.
    m_defaultFormatter = new PickerColumnFormatter(this);
    setObjectName(QStringLiteral("pickerButton"));
    setProperty("hasBorder", false);
    // The picker frame takes the mouse for all its columns.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(width, 30);
    m_formatter = formatter ? formatter : m_defaultFormatter;
    updateText();
    setAlignment(alignment);
    updateText();
}

PickerColumnFormatter *PickerColumnButton::formatter() const
{
    // The guarded pointer reads null once an outside formatter is deleted.
    return m_formatter ? m_formatter.data() : m_defaultFormatter;
}

QStringList PickerColumnButton::itemTexts() const
{
    QStringList texts;
    texts.reserve(m_items.size());
    for (const QVariant &item : m_items)
        texts.append(formatter()->encode(item));
    return texts;
}

void PickerColumnButton::updateText()
{
    // Both an invalid and a null value count as empty, so the name is shown.
    const bool hasValue = m_value.isValid() && !m_value.isNull();
    setText(hasValue ? formatter()->encode(m_value) : m_name);
    setProperty("hasValue", hasValue);
    repolishWidget(this);
}

void PickerColumnButton::setName(const QString &name)
{
    // The shown text only changes while it is the name; a shown value stays.
    if (text() == m_name) {
        m_name = name;
        setText(name);
    } else {
        m_name = name;
    }
}

void PickerColumnButton::setItems(const QList<QVariant> &items)
{
    m_items = items;
}

void PickerColumnButton::setValue(const QVariant &value)
{
    m_value = value;
    updateText();
}

void PickerColumnButton::setInitialValue(const QVariant &value)
{
    m_initialValue = value;
}

void PickerColumnButton::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    QString align = QStringLiteral("center");
    // Left wins when both left and right bits are set; anything else is center.
    if (alignment & Qt::AlignLeft)
        align = QStringLiteral("left");
    else if (alignment & Qt::AlignRight)
        align = QStringLiteral("right");
    setProperty("align", align);
    repolishWidget(this);
}

void PickerColumnButton::setFormatter(PickerColumnFormatter *formatter)
{
    m_formatter = formatter ? formatter : m_defaultFormatter;
    updateText();
}

PickerColumnButton *createColumnButton(QWidget *parent, const QString &name, const QList<QVariant> &items, int width,
                                       Qt::Alignment alignment, PickerColumnFormatter *formatter)
{
    auto *button = new PickerColumnButton(name, items, width, alignment, formatter, parent);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QList<QVariant> variantRange(int first, int last)
{
    QList<QVariant> values;
    // Counting in qint64 keeps the loop from overflowing when last is INT_MAX; variantRange(1, 3)
    // gives 1, 2, 3.
    for (qint64 v = first; v <= last; ++v)
        values.append(QVariant(int(v)));
    return values;
}

} // namespace FluentQt

#include "moc_pickercolumnbutton.cpp"
