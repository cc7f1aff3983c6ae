/*
 * Builds one caption-and-combo pair per usable bit field and keeps a packed 64-bit value in step
 * with those combos. setValue spreads a value across the combos with their signals blocked. When a
 * group's bits match none of its options, setValue adds an "unknown value" entry so the combo can
 * still show them. When the user changes a combo, recombine rewrites only each group's masked bits
 * of the stored value and emits valueChanged if the result differs. bitFieldsEditable tells
 * callers whether every field in a list would get a combo.
 */
#include "workspace/ddbitfieldeditor.h"

#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/combobox.h"
#include "hart/dd/hartddtext.h"
#include "hart/hartcommanddefinition.h"

#include <QHBoxLayout>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// A zero mask can place no bits, and a field without options offers nothing to pick. The editor
// skips both kinds of field, and either one makes bitFieldsEditable false.
bool isUsable(const DdBitField &field)
{
    return field.mask != 0 && !field.options.isEmpty();
}

// The group's bits of a choice; a shift outside the word places nothing.
quint64 shiftedChoice(quint64 choice, int shift)
{
    // Guarding the shift avoids an out-of-range shift. For example, choice 2 with shift 4 gives
    // 0x20.
    return shift >= 0 && shift < 64 ? choice << shift : 0;
}

quint64 groupPart(quint64 value, const DdBitField &field)
{
    // This is the reverse of shiftedChoice. For example, value 0x25 with mask 0x30 and shift 4
    // gives 0x20 >> 4 = 2.
    return field.shift >= 0 && field.shift < 64 ? (value & field.mask) >> field.shift : 0;
}

} // namespace

DdBitFieldEditor::DdBitFieldEditor(const QList<DdBitField> &bitFields, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (const DdBitField &field : bitFields) {
        if (!isUsable(field))
            continue;
        const QString title = humanizeDdName(field.name);
        auto *label = new FluentQt::CaptionLabel(title, this);
        auto *combo = new FluentQt::ComboBox(this);
        combo->setMinimumWidth(130);
        // Options are sorted and deduplicated, so each value appears once in ascending order; for
        // example, {3, 1, 3} becomes {1, 3}.
        QList<quint64> choices = field.options;
        std::sort(choices.begin(), choices.end());
        choices.erase(std::unique(choices.begin(), choices.end()), choices.end());
        for (const quint64 choice : std::as_const(choices)) {
            const QString text = translateEnumerationLabel(field, choice);
            // Each item's data holds the raw choice, which setValue and recombine compare against;
            // the text adds the number after any translated label.
            combo->addItem(text.isEmpty() ? QString::number(choice) : QStringLiteral("%1 (%2)").arg(text).arg(choice),
                           QIcon(), QVariant::fromValue<qulonglong>(choice));
        }
        combo->setAccessibleName(QStringLiteral("%1 位域选项").arg(title));
        layout->addWidget(label, 0);
        layout->addWidget(combo, 1);
        DdBitFieldGroup group;
        static_cast<DdBitField &>(group) = field;
        group.combo = combo;
        m_groups.append(group);
        // This fires only for user changes, because setValue blocks the combo's signals while it
        // sets the index.
        connect(combo, &FluentQt::ComboBox::currentIndexChanged, this, &DdBitFieldEditor::recombine);
    }
}

void DdBitFieldEditor::setValue(quint64 value)
{
    m_value = value;
    for (const DdBitFieldGroup &group : std::as_const(m_groups)) {
        const quint64 choice = groupPart(value, group);
        const QSignalBlocker blocker(group.combo);
        int index = -1;
        for (int i = 0; i < group.combo->count(); ++i) {
            if (group.combo->itemData(i).toULongLong() == choice) {
                index = i;
                break;
            }
        }
        if (index < 0) {
            // The added entry stays in the combo for later calls, so a repeated unknown value is
            // found rather than added again.
            group.combo->addItem(QStringLiteral("未知值 (%1)").arg(choice), QIcon(),
                                 QVariant::fromValue<qulonglong>(choice));
            index = group.combo->count() - 1;
        }
        group.combo->setCurrentIndex(index);
    }
}

QString DdBitFieldEditor::valueText() const
{
    return QString::number(m_value);
}

void DdBitFieldEditor::recombine()
{
    // Starting from the stored value keeps every bit outside all groups.
    quint64 value = m_value;
    for (const DdBitFieldGroup &group : std::as_const(m_groups)) {
        const quint64 choice = group.combo->currentData().toULongLong();
        // For example, with mask 0x30, shift 4, choice 2 and value 0xFF, this gives (0x20 & 0x30)
        // | (0xFF & 0xCF) = 0xEF.
        value = (shiftedChoice(choice, group.shift) & group.mask) | (value & ~group.mask);
    }
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged();
}

bool bitFieldsEditable(const QList<DdBitField> &bitFields)
{
    // The emptiness check is needed because all_of is true for an empty range.
    return !bitFields.isEmpty() && std::all_of(bitFields.cbegin(), bitFields.cend(), isUsable);
}

#include "moc_ddbitfieldeditor.cpp"
