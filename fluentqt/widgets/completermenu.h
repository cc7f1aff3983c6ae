#pragma once

#include "fluentqt/widgets/roundmenu.h"

#include <QLineEdit>
#include <QModelIndex>
#include <QStringList>

class QAbstractItemModel;

namespace FluentQt {

// The completion drop-down of a line edit; typing goes on in the edit while it is open.
class CompleterMenu : public RoundMenu
{
    Q_OBJECT

public:
    explicit CompleterMenu(QLineEdit *lineEdit);

    // Rebuilds the rows from the model; false when they are unchanged and the menu is open.
    bool setCompletion(QAbstractItemModel *model, int column = 0);
    void popup();
    void selectItem(const QString &text, int row);

    QLineEdit *lineEdit() const { return m_lineEdit; }
    QStringList items() const { return m_items; }
    QList<QModelIndex> indexes() const { return m_indexes; }

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void activated(const QString &text);
    void indexActivated(const QModelIndex &index);

protected:
    // The list set-up the plain and the acrylic menus share.
    void setUpView();

private:
    QPointer<QLineEdit> m_lineEdit;
    QStringList m_items;
    QList<QModelIndex> m_indexes;
};

} // namespace FluentQt
