/*
 * Builds the popup panel of a picker: a framed view with cycling list columns split by vertical
 * lines, a horizontal separator and a row of confirm, reset and cancel buttons, plus a selection
 * band over the middle row. Values are read and set as texts per column. The panel opens at a
 * screen-clamped position with a fade and vertical reveal, and each button closes it with a fade
 * after which it deletes itself.
 */
#include "fluentqt/extra/pickerpanel.h"

#include "fluentqt/extra/cyclelistwidget.h"
#include "fluentqt/extra/itemmaskwidget.h"
#include "fluentqt/extra/separatorwidget.h"
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/transparenttoolbutton.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QScreen>
#include <QVBoxLayout>

namespace FluentQt {

namespace {

// One row of every column and the height of the selection band.
constexpr int kRowHeight = 37;

TransparentToolButton *operationButton(FluentIcon icon, const QSize &iconSize, const QString &name, QWidget *parent)
{
    auto *button = new TransparentToolButton(fluentIcon(icon, Theme::Auto), parent);
    button->setObjectName(name);
    button->setIconSize(iconSize);
    // Gives the style templates a property to select the three buttons on; the expanding policy
    // shares the row between them.
    button->setProperty("pickerOperation", true);
    button->setFixedHeight(33);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

} // namespace

PickerPanel::PickerPanel(QWidget *parent)
    : QWidget(parent)
{
    m_view = new QFrame(this);
    // The band belongs to the panel rather than the view and is placed by hand in resizeEvent.
    m_itemMaskWidget = new ItemMaskWidget({}, this);
    m_hSeparatorWidget = new SeparatorWidget(Qt::Horizontal, m_view);
    m_hBoxLayout = new QHBoxLayout(this);
    m_listLayout = new QHBoxLayout;
    m_buttonLayout = new QHBoxLayout;
    m_vBoxLayout = new QVBoxLayout(m_view);

    m_confirmButton = operationButton(FluentIcon::Accept, QSize(16, 16), QStringLiteral("pickerConfirmButton"), m_view);
    m_resetButton = operationButton(FluentIcon::Remove, QSize(16, 16), QStringLiteral("pickerResetButton"), m_view);
    m_cancelButton = operationButton(FluentIcon::Close, QSize(13, 13), QStringLiteral("pickerCancelButton"), m_view);

    // As a popup it closes on a click outside it; the system shadow is turned off and the view
    // carries its own drop shadow.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleName(this, QStringLiteral("PickerPanel"));
    setViewRole(QStringLiteral("TimePickerPanel"));

    auto *shadow = new QGraphicsDropShadowEffect(m_view);
    shadow->setBlurRadius(30);
    shadow->setOffset(0, 8);
    shadow->setColor(QColor(0, 0, 0, 30));
    m_view->setGraphicsEffect(shadow);

    // The margins around the view leave the room its drop shadow is painted in.
    m_hBoxLayout->setContentsMargins(12, 8, 12, 20);
    m_hBoxLayout->setSizeConstraint(QLayout::SetMinimumSize);
    m_hBoxLayout->addWidget(m_view, 1, Qt::AlignCenter);

    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    m_buttonLayout->setContentsMargins(3, 3, 3, 3);
    m_buttonLayout->setSpacing(6);
    m_buttonLayout->addWidget(m_confirmButton);
    m_buttonLayout->addWidget(m_resetButton);
    m_buttonLayout->addWidget(m_cancelButton);

    m_vBoxLayout->setSpacing(0);
    m_vBoxLayout->setContentsMargins(0, 0, 0, 0);
    m_vBoxLayout->setSizeConstraint(QLayout::SetMinimumSize);
    m_vBoxLayout->addLayout(m_listLayout, 1);
    m_vBoxLayout->addWidget(m_hSeparatorWidget);
    m_vBoxLayout->addLayout(m_buttonLayout, 1);

    connect(m_confirmButton, &QToolButton::clicked, this, [this] {
        emit confirmed(value());
        fadeOut();
    });
    connect(m_resetButton, &QToolButton::clicked, this, [this] {
        emit resetted();
        fadeOut();
    });
    connect(m_cancelButton, &QToolButton::clicked, this, &PickerPanel::fadeOut);
    m_resetButton->hide();
}

void PickerPanel::addColumn(const QStringList &items, int width, Qt::Alignment alignment)
{
    // A vertical separator goes before every column but the first.
    if (!m_columns.isEmpty())
        m_listLayout->addWidget(new SeparatorWidget(Qt::Vertical, m_view));
    auto *column = new CycleListWidget(items, QSize(width, kRowHeight), alignment, m_view);
    column->setScrollButtonRepeatEnabled(m_scrollButtonRepeatEnabled);
    // The index is the column's position when added, and is reported with the text of its new
    // current item.
    const int index = int(m_columns.size());
    connect(column, &CycleListWidget::currentItemChanged, this, [this, index](QListWidgetItem *item) {
        if (item)
            emit columnValueChanged(index, item->text());
        // The band repaints so its copied texts follow the new row.
        m_itemMaskWidget->update();
    });
    m_columns.append(column);
    // The band is handed the whole list again, so it paints each column.
    m_itemMaskWidget->setListWidgets(m_columns);
    m_listLayout->addWidget(column);
}

void PickerPanel::addColumn(const QStringList &items, int width)
{
    addColumn(items, width, Qt::AlignCenter);
}

void PickerPanel::setPanelRole(const QString &role)
{
    setStyleName(this, role);
}

void PickerPanel::setViewRole(const QString &role)
{
    setStyleName(m_view, role);
}

QStringList PickerPanel::value() const
{
    QStringList texts;
    for (int i = 0; i < m_columns.size(); ++i)
        texts.append(columnValue(i));
    return texts;
}

QString PickerPanel::columnValue(int index) const
{
    if (index < 0 || index >= m_columns.size())
        return QString();
    const QListWidgetItem *item = m_columns.at(index)->currentItem();
    return item ? item->text() : QString();
}

void PickerPanel::setValue(const QStringList &value)
{
    // A list whose length differs from the column count, or an empty one, changes nothing.
    if (value.isEmpty() || value.size() != m_columns.size())
        return;
    for (int i = 0; i < m_columns.size(); ++i)
        m_columns.at(i)->setSelectedItem(value.at(i));
}

void PickerPanel::setColumnValue(int index, const QString &value)
{
    if (index >= 0 && index < m_columns.size())
        m_columns.at(index)->setSelectedItem(value);
}

void PickerPanel::setColumnItems(int index, const QStringList &items)
{
    if (index < 0 || index >= m_columns.size())
        return;
    CycleListWidget *column = m_columns.at(index);
    const QListWidgetItem *current = column->currentItem();
    const QString remembered = current ? current->text() : QString();
    column->setItems(items);
    // The old choice survives when the new items hold it; otherwise the last item is chosen, so
    // shrinking days from 31 to 30 with 31 selected selects 30.
    if (items.contains(remembered))
        column->setSelectedItem(remembered);
    else if (!items.isEmpty())
        column->setSelectedItem(items.last());
    m_itemMaskWidget->update();
}

bool PickerPanel::isResetEnabled() const
{
    // isHidden is used instead of isVisible so the answer holds before the panel is shown.
    return m_resetButton && !m_resetButton->isHidden();
}

void PickerPanel::setResetEnabled(bool enabled)
{
    m_resetButton->setVisible(enabled);
}

void PickerPanel::setScrollButtonRepeatEnabled(bool enabled)
{
    m_scrollButtonRepeatEnabled = enabled;
    for (CycleListWidget *column : std::as_const(m_columns))
        column->setScrollButtonRepeatEnabled(enabled);
}

void PickerPanel::setSelectedBackgroundColor(const QColor &light, const QColor &dark)
{
    m_itemMaskWidget->setCustomBackgroundColor(light, dark);
}

void PickerPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_itemMaskWidget || !m_view)
        return;
    const QMargins m = m_hBoxLayout->contentsMargins();
    // The band is three pixels narrower than the view and one row tall.
    m_itemMaskWidget->resize(qMax(0, m_view->width() - 3), kRowHeight);
    // Over the fifth of nine rows.
    m_itemMaskWidget->move(m.left() + 2, m.top() + 4 * kRowHeight);
    m_itemMaskWidget->raise();
}

void PickerPanel::exec(const QPoint &pos, bool ani)
{
    // Sizing first lets the clamp below use the final width and height.
    adjustSize();
    QPoint target = pos;
    QScreen *screen = QGuiApplication::screenAt(pos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect available = screen->availableGeometry();
        // Keeps the panel inside the screen's available area: a 300-pixel panel asked at x 1800 on
        // a screen whose available right edge is 1919 moves to 1619.
        target.setX(qMax(available.left(), qMin(pos.x(), available.right() - width())));
        target.setY(qMax(available.top(), qMin(pos.y(), available.bottom() - height())));
    }
    move(target);
    show();
    raise();
    if (!ani)
        return;
    // Selects the opening extent of the reveal mask.
    m_closing = false;
    createRevealAnimation(0.0, 1.0)->start(QAbstractAnimation::DeleteWhenStopped);
}

void PickerPanel::fadeOut()
{
    m_closing = true;
    QPropertyAnimation *animation = createRevealAnimation(1.0, 0.0);
    // Whatever closes the panel, it deletes itself when the fade ends, which nulls any QPointer
    // held on it.
    connect(animation, &QAbstractAnimation::finished, this, &QObject::deleteLater);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QPropertyAnimation *PickerPanel::createRevealAnimation(double from, double to)
{
    auto *animation = new QPropertyAnimation(this, "windowOpacity", this);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(150);
    animation->setEasingCurve(QEasingCurve::OutQuad);
    // Each animation step also narrows or widens the mask.
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { applyRevealMask(value.toDouble()); });
    return animation;
}

void PickerPanel::applyRevealMask(double progress)
{
    if (!layout() || !m_view)
        return;
    const QMargins m = m_hBoxLayout->contentsMargins();
    // The mask spans the view plus margins, with 120 extra pixels across and 12 down.
    const int w = qMax(1, m.left() + m.right() + m_view->width() + 120);
    const int h = qMax(1, m.top() + m.bottom() + m_view->height() + 12);
    // The inset from top and bottom: opening starts from half the height, closing ends at a third;
    // for h = 400 opening at progress 0.5 gives e = 100, a strip from 100 to 300.
    const int e = int((1 - progress) * (m_closing ? h / 3.0 : h * 0.5));
    setMask(QRegion(0, qMax(e, 0), w, qMax(1, h - 2 * e)));
}

} // namespace FluentQt

#include "moc_pickerpanel.cpp"
