/*
 * Checks the setting card, its switch variant and the group that stacks cards. A card's height
 * depends only on whether it has content (50 or 70 px), and its icon label is hidden and takes no
 * room while the icon is null. The title, content and checked setters signal only on a real
 * change. The switch card forwards its switch's checked state, whether it is set in code or by a
 * click. The group reparents added cards, skips null entries and sizes itself to the visible
 * cards, and each test starts from the light theme because several switch the shared theme manager
 * to dark.
 */
#include "fluentqt/extra/settingcard.h"
#include "fluentqt/extra/settingcardgroup.h"
#include "fluentqt/extra/switchsettingcard.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/bodylabel.h"
#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/pushbutton.h"
#include "fluentqt/widgets/switchbutton.h"
#include "fluentqt/widgets/switchindicator.h"
#include "widgetpaintcheck.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace FluentQt;
using namespace WidgetPaintCheck;

namespace {

// Reads back the pixmap the card put in its icon label, so tests see the icon as actually rendered
// for the current size, enabled state and theme.
QImage iconImage(const SettingCard &card)
{
    return card.iconLabel()->pixmap().toImage();
}

// The title's distance from the inner edge of the card's 1 px frame.
int titleX(SettingCard &card)
{
    // Activating first makes the title geometry current after an icon has been shown or hidden.
    card.layout()->activate();
    return card.titleLabel()->geometry().x() - card.contentsRect().left();
}

} // namespace

class TestSettingCards : public QObject
{
    Q_OBJECT

private slots:
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }
    void cleanupTestCase() { ThemeManager::instance()->setTheme(Theme::Light); }

    void contentDecidesHeight()
    {
        SettingCard card(QIcon(), QStringLiteral("Proxy"), QString());
        QCOMPARE(card.height(), 50);
        QVERIFY(card.contentLabel()->isHidden());
        QCOMPARE(card.property("fqw").toString(), QStringLiteral("SettingCard"));
        QCOMPARE(styleSourceOf(&card), int(StyleSourceId::SettingCard));
        QCOMPARE(card.titleLabel()->objectName(), QStringLiteral("SettingCardTitle"));
        QCOMPARE(card.contentLabel()->objectName(), QStringLiteral("SettingCardContent"));
        QCOMPARE(card.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

        QSignalSpy spy(&card, &SettingCard::contentChanged);
        card.setContent(QStringLiteral("Use a proxy server"));
        QCOMPARE(card.height(), 70);
        QVERIFY(!card.contentLabel()->isHidden());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Use a proxy server"));
        // Setting the same text again must not emit; clearing it emits once more with an empty
        // string and restores the 50 px height.
        card.setContent(QStringLiteral("Use a proxy server"));
        QCOMPARE(spy.count(), 1);
        card.setContent(QString());
        QCOMPARE(card.height(), 50);
        QVERIFY(card.contentLabel()->isHidden());
        QCOMPARE(spy.count(), 2);
        QCOMPARE(card.property("content").toString(), QString());
    }

    void titleSignalsOnChangeOnly()
    {
        SettingCard card;
        QSignalSpy spy(&card, &SettingCard::titleChanged);
        card.setTitle(QStringLiteral("Theme"));
        card.setTitle(QStringLiteral("Theme"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(card.title(), QStringLiteral("Theme"));
        QCOMPARE(card.property("title").toString(), QStringLiteral("Theme"));
    }

    void iconTakesRoomOnlyWhenSet()
    {
        SettingCard card;
        card.resize(400, 50);
        QVERIFY(card.iconLabel()->isHidden());
        // Without an icon the title sits 16 px in from the frame.
        QCOMPARE(titleX(card), 16);

        card.setIcon(solidIcon(Qt::red));
        QVERIFY(!card.iconLabel()->isHidden());
        // With an icon the title moves right by the 16 px icon plus another 16 px, 48 px in all.
        QCOMPARE(titleX(card), 16 + 16 + 16);
        QCOMPARE(card.iconLabel()->size(), QSize(16, 16));

        card.setIcon(QIcon());
        QVERIFY(card.iconLabel()->isHidden());
        QCOMPARE(titleX(card), 16);
    }

    void iconSizeChangesOnlyForNewValidSize()
    {
        SettingCard card(solidIcon(Qt::red, QSize(64, 64)), QStringLiteral("Size"), QString());
        // An equal cache key after both calls shows that an invalid size and the current 16×16
        // size left the rendered icon untouched.
        const qint64 before = iconImage(card).cacheKey();
        card.setIconSize(QSize());
        card.setIconSize(QSize(16, 16));
        QCOMPARE(iconImage(card).cacheKey(), before);
        // Only a new, valid size re-renders: 24×24 resizes the label and renders the pixmap at
        // 24×24 device-independent pixels.
        card.setIconSize(QSize(24, 24));
        QCOMPARE(card.iconLabel()->size(), QSize(24, 24));
        const QPixmap pixmap = card.iconLabel()->pixmap();
        QCOMPARE(pixmap.deviceIndependentSize().toSize(), QSize(24, 24));
    }

    void disabledCardShowsDisabledIcon()
    {
        const QIcon icon = solidIcon(QColor(0, 120, 212));
        SettingCard card(icon, QStringLiteral("Icon"), QString());
        const QImage normal = iconImage(card);
        QCOMPARE(normal.pixelColor(8, 8), QColor(0, 120, 212));
        card.setEnabled(false);
        const QImage disabled = iconImage(card);
        // The disabled image must equal the icon's own Disabled-mode pixmap at 16×16 and the
        // card's pixel ratio, and re-enabling the card restores the normal colour.
        QCOMPARE(disabled, icon.pixmap(QSize(16, 16), card.devicePixelRatioF(), QIcon::Disabled).toImage());
        QVERIFY(disabled.pixelColor(8, 8) != QColor(0, 120, 212));
        card.setEnabled(true);
        QCOMPARE(iconImage(card).pixelColor(8, 8), QColor(0, 120, 212));
    }

    void themeSwitchRerendersIcon()
    {
        SettingCard card(FluentIcon::Setting, QStringLiteral("Settings"), QString());
        // The built-in icon is dark in the light theme and must turn light after the theme switch,
        // with no call made on the card.
        const QColor lightInk = inkColor(iconImage(card));
        QVERIFY(lightInk.lightness() < 60);
        ThemeManager::instance()->setTheme(Theme::Dark);
        const QColor darkInk = inkColor(iconImage(card));
        QVERIFY2(darkInk.lightness() > 200, qPrintable(darkInk.name()));
    }

    void trailingLayoutTakesControls()
    {
        SettingCard card(FluentIcon::Update, QStringLiteral("Updates"), QStringLiteral("Check for updates"));
        card.resize(500, 70);
        auto *check = new PushButton(QStringLiteral("Check"), &card);
        auto *download = new PushButton(QStringLiteral("Download"), &card);
        card.trailingLayout()->addWidget(check);
        card.trailingLayout()->addWidget(download);
        card.layout()->activate();
        // Controls in the trailing layout sit 8 px apart in insertion order, the last one ends 16
        // px inside the card's frame, and the title stays to their left.
        QCOMPARE(card.trailingLayout()->spacing(), 8);
        QVERIFY(check->geometry().right() < download->geometry().left());
        QCOMPARE(download->geometry().right(), card.contentsRect().right() - 16);
        QVERIFY(card.titleLabel()->geometry().right() < check->geometry().left());
    }

    void switchCardForwardsSwitch()
    {
        SwitchSettingCard card(FluentIcon::Sync, QStringLiteral("Check on start-up"), QString());
        QCOMPARE(card.property("fqw").toString(), QStringLiteral("SwitchSettingCard"));
        QCOMPARE(styleSourceOf(&card), int(StyleSourceId::SettingCard));
        // The switch is the first item of the trailing layout and starts unchecked with the text
        // Off.
        QCOMPARE(card.trailingLayout()->itemAt(0)->widget(), static_cast<QWidget *>(card.switchButton()));
        QCOMPARE(card.switchButton()->text(), QStringLiteral("Off"));
        QVERIFY(!card.isChecked());

        QSignalSpy spy(&card, &SwitchSettingCard::checkedChanged);
        card.setChecked(true);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QVERIFY(card.property("checked").toBool());

        // A user toggle reaches the card's signal as well.
        card.resize(400, 50);
        // The card is shown and exposed first so the click lands on a real on-screen indicator.
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        // Clicking the indicator flips the switch, and the card re-emits this as its second
        // checkedChanged, carrying false.
        QTest::mouseClick(card.switchButton()->indicator(), Qt::LeftButton);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).toBool(), false);
        QVERIFY(!card.isChecked());
    }

    void groupStacksCards()
    {
        SettingCardGroup group(QStringLiteral("Software update"));
        QCOMPARE(group.property("fqw").toString(), QStringLiteral("SettingCardGroup"));
        QCOMPARE(group.title(), QStringLiteral("Software update"));
        group.resize(500, 10);
        group.show();
        auto *first = new SettingCard(FluentIcon::Info, QStringLiteral("Version"), QString());
        auto *second = new SettingCard(FluentIcon::Update, QStringLiteral("Updates"), QString());
        // The null entry is skipped: the height counts only two 50 px cards, 2 px between them and
        // 46 px outside them.
        group.addSettingCards({first, nullptr, second});
        QCOMPARE(first->parentWidget(), static_cast<QWidget *>(&group));
        QCOMPARE(group.height(), 50 + 2 + 50 + 46);
        QCOMPARE(group.width(), 500);

        // A card that gains content grows the group by the same 20 px.
        second->setContent(QStringLiteral("Last checked today"));
        QCOMPARE(group.height(), 50 + 2 + 70 + 46);
        // A hidden card drops out together with its 2 px gap once adjustSize recomputes the group,
        // giving 70 + 46.
        first->hide();
        group.adjustSize();
        QCOMPARE(group.height(), 70 + 46);

        QSignalSpy spy(&group, &SettingCardGroup::titleChanged);
        // Setting the current title again does not emit, so only the change to Updates is counted.
        group.setTitle(QStringLiteral("Software update"));
        group.setTitle(QStringLiteral("Updates"));
        QCOMPARE(spy.count(), 1);
    }

    void snapshots()
    {
        QWidget host;
        host.resize(520, 260);
        auto *layout = new QVBoxLayout(&host);
        auto *group = new SettingCardGroup(QStringLiteral("Settings"), &host);
        auto *plain = new SettingCard(FluentIcon::Info, QStringLiteral("About"), QStringLiteral("Version 1.0"));
        plain->trailingLayout()->addWidget(new PushButton(QStringLiteral("Check"), plain));
        auto *toggle = new SwitchSettingCard(FluentIcon::Sync, QStringLiteral("Check on start-up"), QString());
        toggle->setChecked(true);
        // Waits for the switch's slider animation to reach its checked position at x 25 before the
        // snapshot is taken.
        QTRY_COMPARE(toggle->switchButton()->indicator()->sliderX(), 25.0);
        group->addSettingCards({plain, toggle});
        layout->addWidget(group);
        layout->addStretch(1);
        saveThemeSnapshots(&host, QStringLiteral("settingcards"));
    }
};

QTEST_MAIN(TestSettingCards)
#include "tst_settingcards.moc"
