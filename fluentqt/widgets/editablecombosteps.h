#pragma once

#include "fluentqt/widgets/completermenu.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QString>

namespace FluentQt {

// The selection and text steps the editable combo boxes share, run on the box and its current index.
// Box needs count, itemText, findText(text), addItem(text), setCurrentIndex, updateTextState and the
// combo box signals. A box builds one on the spot.
template <typename Box>
class EditableComboSteps
{
public:
    EditableComboSteps(Box *box, int &currentIndex)
        : m_box(box)
        , m_currentIndex(currentIndex)
    {
    }

    // Shows entry `index` (a negative one clears the edit) with the edit's own text step held off.
    void setCurrentIndex(int index)
    {
        if (index >= m_box->count() || index == m_currentIndex)
            return;
        if (index < 0) {
            const int old = m_currentIndex;
            m_currentIndex = -1;
            {
                const QSignalBlocker blocker(m_box);
                m_box->QLineEdit::clear();
            }
            m_box->updateTextState(true);
            if (old != -1)
                emit m_box->currentIndexChanged(-1);
            return;
        }
        const QString oldText = m_box->text();
        m_currentIndex = index;
        m_box->updateTextState(false);
        const QString newText = m_box->itemText(index);
        {
            const QSignalBlocker blocker(m_box);
            m_box->setText(newText);
        }
        if (newText != oldText)
            emit m_box->currentTextChanged(newText);
        emit m_box->currentIndexChanged(index);
    }

    // Typed text selects the first entry with that text, or none.
    void followText(const QString &text)
    {
        m_box->updateTextState(text.isEmpty());
        const int old = m_currentIndex;
        m_currentIndex = m_box->findText(text);
        emit m_box->currentTextChanged(text);
        if (m_currentIndex != old)
            emit m_box->currentIndexChanged(m_currentIndex);
    }

    // Return selects the entry with the typed text, adding it when there is none.
    void commitText()
    {
        const QString current = m_box->text();
        if (current.isEmpty())
            return;
        int index = m_box->findText(current);
        if (index < 0) {
            m_box->addItem(current);
            index = m_box->count() - 1;
        }
        m_box->setCurrentIndex(index);
    }

    // The clear button empties the edit and always reports that nothing is current.
    void clear()
    {
        m_box->QLineEdit::clear();
        m_currentIndex = -1;
        m_box->updateTextState(true);
        emit m_box->currentIndexChanged(-1);
    }

    // A completion chosen in `menu` selects the entry with that text, when there is one.
    static void selectOnCompletion(Box *box, CompleterMenu *menu)
    {
        if (!menu)
            return;
        QObject::connect(menu, &CompleterMenu::activated, box, [box](const QString &text) {
            const int index = box->findText(text);
            if (index >= 0)
                box->setCurrentIndex(index);
        });
    }

private:
    Box *m_box;
    int &m_currentIndex;
};

} // namespace FluentQt
