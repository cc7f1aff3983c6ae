#pragma once

#include "fluentqt/widgets/lineedit.h"

namespace FluentQt {

// A line edit with a search button; it reports searches and clears.
class SearchLineEdit : public LineEdit
{
    Q_OBJECT

public:
    explicit SearchLineEdit(QWidget *parent = nullptr);

    LineEditButton *searchButton() const { return m_searchButton; }
    void setClearButtonEnabled(bool enable) override;

signals:
    void searchSignal(const QString &text);
    void clearSignal();

public slots:
    void search();

private:
    LineEditButton *m_searchButton = nullptr;
};

} // namespace FluentQt
