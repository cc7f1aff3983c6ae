#pragma once

#include <QLayout>
#include <QList>

namespace FluentQt {

// Stacks widgets vertically at full width and their own height, and grows the widget it is
// installed on when one of its widgets changes height.
class ExpandLayout : public QLayout
{
    Q_OBJECT

public:
    explicit ExpandLayout(QWidget *parent = nullptr);
    ~ExpandLayout() override;

    void addWidget(QWidget *widget);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect &rect) override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

private:
    int doLayout(const QRect &rect, bool move) const;

    QList<QLayoutItem *> m_itemList;
};

} // namespace FluentQt
