/*
 * Declares a group widget with a subtitle above an ExpandLayout of cards. adjustSize is a slot
 * that fits the height again.
 */
#pragma once

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace FluentQt {

class ExpandLayout;
class SubtitleLabel;

// Setting cards stacked under a subtitle; the group grows and shrinks with its cards.
class SettingCardGroup : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)

public:
    explicit SettingCardGroup(const QString &title, QWidget *parent = nullptr);

    QString title() const;
    SubtitleLabel *titleLabel() const { return m_titleLabel; }
    // Widgets added straight to this layout skip the reparenting and resize that addSettingCard
    // does.
    ExpandLayout *cardLayout() const { return m_cardLayout; }

signals:
    void titleChanged(const QString &title);

public slots:
    void setTitle(const QString &title);
    void addSettingCard(QWidget *card);
    void addSettingCards(const QList<QWidget *> &cards);
    // Shadows the non-virtual QWidget::adjustSize, so a call through a QWidget pointer reaches the
    // base version instead.
    void adjustSize();

private:
    SubtitleLabel *m_titleLabel = nullptr;
    ExpandLayout *m_cardLayout = nullptr;
    QVBoxLayout *m_vBoxLayout = nullptr;
};

} // namespace FluentQt
