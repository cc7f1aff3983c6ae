/*
 * Builds only a placeholder when constructed and opens the package on the first show.
 * ensureWorkspaceLoaded creates a DdWorkspaceOpening as a child of the page. finishOpening, called
 * from that opening's finished signal, either puts a DdDevicePage in place of the placeholder or
 * shows the error and a retry button. workspace and opening hold the state: when both are null
 * nothing is loading, so a show or a retry starts a new opening. The callbacks pass the identity
 * summary, a failed load and a management request on to the owner.
 */
#include "app/lazyddworkspacepage.h"

#include "app/ddworkspaceopening.h"
#include "dd/ddimportcontrol.h"
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/widgets/bodylabel.h"
#include "fluentqt/widgets/indeterminateprogressring.h"
#include "fluentqt/widgets/pushbutton.h"
#include "fluentqt/widgets/subtitlelabel.h"
#include "pages/homepage.h"
#include "workspace/dddevicepage.h"

#include <QVBoxLayout>

#include <utility>

LazyDdWorkspacePage::LazyDdWorkspacePage(const QString &packagePath, HomePage *homePage, const QString &displayName,
                                         std::function<void()> onManagementRequested,
                                         std::function<void(const QString &)> onIdentitySummary,
                                         std::function<void(const QString &)> onLoadFailed, QWidget *parent)
    : QWidget(parent)
    , packagePath(packagePath)
    , homePage(homePage)
    , displayName(displayName)
    , onManagementRequested(std::move(onManagementRequested))
    , onIdentitySummary(std::move(onIdentitySummary))
    , onLoadFailed(std::move(onLoadFailed))
{
    setWindowTitle(displayName);
    // Set to false at once, so a read of the property before the first show gives false and not an
    // invalid value.
    setProperty("ddWorkspaceLoaded", false);

    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(28, 28, 28, 28);
    placeholder = new QWidget(this);
    pageLayout->addWidget(placeholder);

    auto *layout = new QVBoxLayout(placeholder);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(10);
    progressRing = new FluentQt::IndeterminateProgressRing(placeholder, false);
    progressRing->setFixedSize(36, 36);
    titleLabel = new FluentQt::SubtitleLabel(QStringLiteral("准备加载 %1").arg(displayName), placeholder);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setElideMode(Qt::ElideRight);
    messageLabel = new FluentQt::BodyLabel(QStringLiteral("进入工作区后才解析完整 DD 包。"), placeholder);
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setWordWrap(true);
    retryButton = new FluentQt::PushButton(FluentQt::fluentIcon(FluentQt::FluentIcon::Sync),
                                           QStringLiteral("重试加载"), placeholder);
    retryButton->setFixedHeight(34);
    retryButton->hide();

    layout->addStretch(1);
    layout->addWidget(progressRing, 0, Qt::AlignHCenter);
    layout->addWidget(titleLabel);
    layout->addWidget(messageLabel);
    layout->addWidget(retryButton, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    QObject::connect(retryButton, &QPushButton::clicked, this, [this] { ensureWorkspaceLoaded(); });
}

LazyDdWorkspacePage::~LazyDdWorkspacePage()
{
    // Deleted here, before QObject deletes the page's children, so the worker stops while the
    // page's members still exist. finishOpening sets opening to null, so an opening already handed
    // to deleteLater is not deleted twice.
    delete opening;
}

void LazyDdWorkspacePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Called on every show; the guard at the start of ensureWorkspaceLoaded makes later shows do
    // nothing while loading or after success.
    ensureWorkspaceLoaded();
}

void LazyDdWorkspacePage::ensureWorkspaceLoaded()
{
    // After a failure both are null, which lets the retry button start a new opening.
    if (workspace || opening)
        return;
    retryButton->hide();
    progressRing->show();
    progressRing->start();
    titleLabel->setText(QStringLiteral("正在加载 %1").arg(displayName));
    messageLabel->setText(QStringLiteral("正在解析 DD 文件、命令、菜单与 METHOD…"));
    // makeControl, when set, supplies the control; otherwise the opening makes a plain one.
    opening = new DdWorkspaceOpening(packagePath, this, makeControl ? makeControl() : nullptr);
    QObject::connect(opening, &DdWorkspaceOpening::finished, this, [this] { finishOpening(); });
    opening->start();
}

// Back on the window's thread once the worker has ended: the widgets are built here, from the
// catalogue it loaded.
void LazyDdWorkspacePage::finishOpening()
{
    // Cleared first, so that a retry or setDisplayName sees no opening in progress.
    DdWorkspaceOpening *opened = std::exchange(opening, nullptr);
    // Called from its own signal: it goes once control is back in the event loop.
    opened->deleteLater();
    QString error = opened->error();
    // A page is built only from a catalogue that loaded, and a page can still fail its own build,
    // which it reports through loadError().
    DdDevicePage *page = error.isEmpty() ? new DdDevicePage(opened->catalog(), homePage.data(), this) : nullptr;
    if (page && page->loadError().isEmpty()) {
        page->setDisplayName(displayName);
        page->setWindowTitle(displayName);
        if (onManagementRequested) {
            // The callback is copied into the lambda, so the connection keeps its own copy
            // whatever happens to the member later.
            const std::function<void()> request = onManagementRequested;
            QObject::connect(page, &DdDevicePage::managementRequested, this, [request] { request(); });
        }
        workspace = page;
        setProperty("ddWorkspaceLoaded", true);
        layout()->removeWidget(placeholder);
        placeholder->hide();
        // The workspace fills the page without the 28-pixel margins that the placeholder had.
        layout()->setContentsMargins(0, 0, 0, 0);
        layout()->addWidget(workspace);
        if (onIdentitySummary)
            onIdentitySummary(workspace->identitySummary());
        return;
    }

    // A page that was built but reports a load error is deleted, and its message takes the place
    // of the empty error.
    if (page) {
        error = page->loadError();
        delete page;
    }
    // When neither the opening nor the page gave a message, a fixed text keeps both the label and
    // the callback non-empty.
    if (error.isEmpty())
        error = QStringLiteral("未知 DD 解析错误");
    progressRing->stop();
    progressRing->hide();
    titleLabel->setText(QStringLiteral("DD 工作区加载失败"));
    messageLabel->setText(error);
    retryButton->show();
    if (onLoadFailed)
        onLoadFailed(error);
}

void LazyDdWorkspacePage::setDisplayName(const QString &name)
{
    displayName = name;
    setWindowTitle(name);
    if (workspace) {
        workspace->setDisplayName(name);
        workspace->setWindowTitle(name);
    } else {
        // After a failure opening is null as well, so the title changes to the not-yet-loaded
        // text.
        titleLabel->setText((opening ? QStringLiteral("正在加载 %1") : QStringLiteral("准备加载 %1")).arg(name));
    }
}
