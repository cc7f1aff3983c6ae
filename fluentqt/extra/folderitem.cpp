/*
 * Builds one removable folder row: a selectable path label at the left, then stretch, then a close
 * button at the right. Clicking the button emits removeRequested with the row's current path.
 * setPath is the only writer of m_path, and it keeps the label text and pathChanged in step with
 * that path.
 */
#include "fluentqt/extra/folderitem.h"

#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/bodylabel.h"
#include "fluentqt/widgets/toolbutton.h"

#include <QCoreApplication>
#include <QHBoxLayout>

namespace FluentQt {

FolderItem::FolderItem(const QString &path, QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(53);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_hBoxLayout = new QHBoxLayout(this);
    m_hBoxLayout->setContentsMargins(48, 0, 60, 0);
    m_hBoxLayout->setSpacing(0);
    m_hBoxLayout->setAlignment(Qt::AlignVCenter);

    m_titleLabel = new BodyLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_removeButton = new ToolButton(fluentIcon(FluentIcon::Close, Theme::Auto), this);
    setStyleName(m_removeButton, QStringLiteral("FolderRemoveButton"));
    m_removeButton->setFixedSize(39, 29);
    m_removeButton->setIconSize(QSize(12, 12));
    // The bundle keeps this text under the folder list card.
    m_removeButton->setToolTip(QCoreApplication::translate("FluentQt::FolderListSettingCard", "Remove"));

    m_hBoxLayout->addWidget(m_titleLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_hBoxLayout->addSpacing(16);
    m_hBoxLayout->addStretch(1);
    m_hBoxLayout->addWidget(m_removeButton, 0, Qt::AlignRight | Qt::AlignVCenter);

    // The lambda reads m_path when the click happens, so after a later setPath the signal reports
    // the new path.
    connect(m_removeButton, &QToolButton::clicked, this, [this] { emit removeRequested(m_path); });
    setStyleName(this, QStringLiteral("FolderItem"));
    // This must come after m_titleLabel exists, because setPath writes to it. m_path starts empty,
    // so an empty path here returns early, leaving the label blank and emitting nothing.
    setPath(path);
}

void FolderItem::setPath(const QString &path)
{
    // An unchanged path returns without touching the label, so pathChanged fires only on a real
    // change.
    if (path == m_path)
        return;
    m_path = path;
    m_titleLabel->setText(path);
    emit pathChanged(path);
}

} // namespace FluentQt

#include "moc_folderitem.cpp"
