/*
 * Builds the instrument settings page: a segmented switch picks one of two operation pages in a
 * stack, and a status card below shows what those pages report. Both pages work over the session
 * of the same HomePage and send their status, last frame and history lines here through three
 * signals, so the card shows whichever page spoke last. The connection badge is worked out again
 * from the HomePage transport when the device profile changes, when the transport opens or closes,
 * when HomePage is destroyed, and once at the end of construction.
 */
#include "pages/instrumentsettingspage.h"

#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/headercardwidget.h"
#include "fluentqt/widgets/infobadge.h"
#include "fluentqt/widgets/plaintextedit.h"
#include "fluentqt/widgets/titlelabel.h"
#include "hart/hartdeviceprofile.h"
#include "hart/harttransport.h"
#include "monitor/pagehelpers.h"
#include "monitor/stablesegmentedwidget.h"
#include "pages/basicparameterspage.h"
#include "pages/calibrationpage.h"
#include "pages/homepage.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

InstrumentSettingsPage::InstrumentSettingsPage(HomePage *homePage, QWidget *parent)
    : QWidget(parent)
    , homePage(homePage)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->addWidget(new FluentQt::TitleLabel(QStringLiteral("仪表设置与校正"), this));
    header->addStretch(1);
    connectionBadge = new FluentQt::InfoBadge(QStringLiteral("共享会话"), FluentQt::InfoLevel::Attention, this);
    connectionBadge->setObjectName(QStringLiteral("connectionBadge"));
    header->addWidget(connectionBadge);
    layout->addLayout(header);
    layout->addWidget(new FluentQt::CaptionLabel(
        QStringLiteral("统一管理仪表输入输出校正、量程信号参数、设备标识和脉冲模式。"), this));

    sectionSwitch = new FluentUi::StableSegmentedWidget(this);
    sectionSwitch->setObjectName(QStringLiteral("sectionSwitch"));
    sectionSwitch->addItem(QStringLiteral("calibration"), QStringLiteral("输入输出校正"));
    sectionSwitch->addItem(QStringLiteral("basic"), QStringLiteral("基本参数设置"));
    // This is set before the switch is connected below, so the handler does not run for it; the
    // stack starts on its first widget, calibration, so the two still agree.
    sectionSwitch->setCurrentItem(QStringLiteral("calibration"));
    layout->addWidget(sectionSwitch);

    pageStack = new QStackedWidget(this);
    pageStack->setObjectName(QStringLiteral("pageStack"));
    pageStack->setContentsMargins(0, 0, 0, 0);
    // Both pages get the same homePage, which may be null. In that case neither page has an
    // operation controller, and the badge below shows the unconnected text.
    auto *calibration = new CalibrationPage(homePage, pageStack);
    auto *basic = new BasicParametersPage(homePage, pageStack);
    // The order of adding fixes the indexes: calibration is 0 and basic is 1. The switch handler
    // maps route keys to these numbers, so a new page must keep this order or the handler must
    // change with it.
    pageStack->addWidget(calibration);
    pageStack->addWidget(basic);
    layout->addWidget(pageStack, 1);

    FluentQt::HeaderCardWidget *statusCard =
        createHeaderCard(QStringLiteral("状态与通信"), nullptr, this, nullptr, QMargins(12, 8, 12, 10));
    auto *statusBody = new QWidget(statusCard->view());
    auto *statusLayout = new QHBoxLayout(statusBody);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->setSpacing(10);
    auto *leftColumn = new QVBoxLayout;
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(6);
    statusBadge = new FluentQt::InfoBadge(QStringLiteral("就绪"), FluentQt::InfoLevel::Info, statusBody);
    statusBadge->setObjectName(QStringLiteral("statusBadge"));
    // A long status (a read-back mismatch lists both values) would widen its column and squeeze
    // the history: the badge takes what the column has, and its tool tip holds the whole text.
    statusBadge->setSizePolicy(QSizePolicy::Ignored, statusBadge->sizePolicy().verticalPolicy());
    leftColumn->addWidget(statusBadge, 0, Qt::AlignLeft);
    frameView = new FluentQt::PlainTextEdit(statusBody);
    frameView->setObjectName(QStringLiteral("frameView"));
    frameView->setReadOnly(true);
    frameView->setPlaceholderText(QStringLiteral("最近发送帧"));
    frameView->setFixedHeight(64);
    leftColumn->addWidget(frameView);
    statusLayout->addLayout(leftColumn, 5);
    historyView = new FluentQt::PlainTextEdit(statusBody);
    historyView->setObjectName(QStringLiteral("historyView"));
    historyView->setReadOnly(true);
    historyView->setPlaceholderText(QStringLiteral("输入输出校正与基本参数读写通信记录"));
    historyView->setMinimumHeight(76);
    statusLayout->addWidget(historyView, 7);
    statusCard->viewLayout()->addWidget(statusBody, 0);
    layout->addWidget(statusCard);

    // The route key decides the index: "basic" gives 1, and any other key, including an unknown
    // one, falls back to calibration at 0.
    connect(sectionSwitch, &FluentQt::Pivot::currentItemChanged, this, [this](const QString &routeKey) {
        pageStack->setCurrentIndex(routeKey == QLatin1String("basic") ? 1 : 0);
    });
    // The casts give the braced list a single element type, so that one loop can wire both pages.
    for (InstrumentOperationPage *page : {static_cast<InstrumentOperationPage *>(calibration),
                                          static_cast<InstrumentOperationPage *>(basic)}) {
        connect(page, &InstrumentOperationPage::communicationStatusChanged, this,
                [this](const QString &text, FluentQt::InfoLevel level) {
                    statusBadge->setText(text);
                    statusBadge->setToolTip(text);
                    statusBadge->setLevel(level);
                });
        // The frame view holds only the latest request and is replaced each time, while the
        // history view below keeps every line from either page.
        connect(page, &InstrumentOperationPage::communicationFrameChanged, frameView,
                &QPlainTextEdit::setPlainText);
        connect(page, &InstrumentOperationPage::communicationHistoryAppended, historyView,
                &QPlainTextEdit::appendPlainText);
    }
    if (homePage) {
        connect(homePage, &HomePage::deviceProfileChanged, this, &InstrumentSettingsPage::refreshConnectionStatus);
        // Without its session host the page has no link either. The guard still holds the dying
        // page while destroyed() runs, so it is dropped by hand first.
        connect(homePage, &QObject::destroyed, this, [this] {
            this->homePage = nullptr;
            refreshConnectionStatus();
        });
        // The transport is looked up once here. If HomePage has none at this point, its opening
        // and closing are never tracked, and only profile changes and the destruction of HomePage
        // refresh the badge.
        if (HartTransport *transport = homePage->transport()) {
            connect(transport, &HartTransport::opened, this, &InstrumentSettingsPage::refreshConnectionStatus);
            connect(transport, &HartTransport::closed, this, &InstrumentSettingsPage::refreshConnectionStatus);
        }
    }
    // This gives the badge its first state, because none of the signals above has fired yet.
    refreshConnectionStatus();
}

void InstrumentSettingsPage::refreshConnectionStatus()
{
    // homePage is a guarded pointer and is also cleared by hand when HomePage is destroyed, so a
    // vanished host counts as no link.
    HartTransport *transport = homePage ? homePage->transport() : nullptr;
    if (transport && transport->isOpen()) {
        // The port name comes from the transport and the address from the device profile; a
        // profile with polling address 5 shows "地址 5".
        connectionBadge->setText(QStringLiteral("已连接 · %1 · 地址 %2")
                                     .arg(transport->portName(), QString::number(homePage->deviceProfile().pollingAddress)));
        connectionBadge->setLevel(FluentQt::InfoLevel::Success);
        return;
    }
    connectionBadge->setText(QStringLiteral("未连接 · 请先返回通用设备页连接"));
    connectionBadge->setLevel(FluentQt::InfoLevel::Warning);
}

#include "moc_instrumentsettingspage.cpp"
