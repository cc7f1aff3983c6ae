/*
 * Tests a family of status-coloured buttons, tags, chips and pills. Buttons are built by name to
 * check their properties at construction. Their status and severity types are registered by name,
 * so the setters can be invoked by name. Other tests cover how a severity maps to a status and its
 * name, and the palette values per theme. Pixel tests render each widget onto a known background
 * and compare against colours built from the same theme helpers. They cover fills, outlines, tags,
 * the glow effect, the chip's close mark, icon-and-text layout, pills and round tool buttons. init
 * resets the theme to Light, because several tests switch to Dark.
 */
#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/buttonstatus.h"
#include "fluentqt/widgets/chip.h"
#include "fluentqt/widgets/filledpushbutton.h"
#include "fluentqt/widgets/filledtoolbutton.h"
#include "fluentqt/widgets/luminapushbutton.h"
#include "fluentqt/widgets/outlinedpushbutton.h"
#include "fluentqt/widgets/outlinedtoolbutton.h"
#include "fluentqt/widgets/pillpushbutton.h"
#include "fluentqt/widgets/pilltoolbutton.h"
#include "fluentqt/widgets/roundpushbutton.h"
#include "fluentqt/widgets/roundtoolbutton.h"
#include "fluentqt/widgets/tag.h"
#include "fluentqt/widgets/textpushbutton.h"
#include "fluentqt/widgets/texttoolbutton.h"
#include "widgetpaintcheck.h"

#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QtTest>

#include <functional>
#include <memory>

using namespace FluentQt;
using namespace WidgetPaintCheck;

namespace {

// Returns an owning pointer. An unknown kind gives an empty std::function, whose call throws
// std::bad_function_call.
std::unique_ptr<QAbstractButton> makeButton(const QString &kind)
{
    static const QHash<QString, std::function<QAbstractButton *()>> makers = {
        {"FilledPushButton", [] { return new FilledPushButton; }},
        {"FilledToolButton", [] { return new FilledToolButton; }},
        {"LuminaPushButton", [] { return new LuminaPushButton; }},
        {"TextPushButton", [] { return new TextPushButton; }},
        {"TextToolButton", [] { return new TextToolButton; }},
        {"OutlinedPushButton", [] { return new OutlinedPushButton; }},
        {"OutlinedToolButton", [] { return new OutlinedToolButton; }},
        {"Tag", [] { return new Tag; }},
        {"RoundPushButton", [] { return new RoundPushButton; }},
        {"RoundToolButton", [] { return new RoundToolButton; }},
        {"Chip", [] { return new Chip; }},
        {"PillPushButton", [] { return new PillPushButton; }},
        {"PillToolButton", [] { return new PillToolButton; }},
    };
    return std::unique_ptr<QAbstractButton>(makers.value(kind)());
}

// Columns that hold a pixel close to the colour.
QPair<int, int> columnsNear(const QImage &image, const QColor &color)
{
    // Scans columns left to right and stops at the first matching pixel in each one. It returns
    // the first and last matching columns, within a tolerance of 8, or (-1, -1) if no pixel
    // matches.
    int left = -1;
    int right = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (near(image.pixelColor(x, y), color, 8)) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
    return {left, right};
}

QPoint centreOf(const QRect &rect)
{
    // Halves are truncated, so a rect at x 10 with width 12 gives centre x 16.
    return QPoint(rect.x() + rect.width() / 2, rect.y() + rect.height() / 2);
}

} // namespace

class TestStatusButtons : public QObject
{
    Q_OBJECT

private slots:
    // Reset before each test, because statusColoursPerTheme and others switch to Dark.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    void construction_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("severity");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<int>("minimumSide");
        // The tool variants that are outlined or round need 48 px, and all others need 32 px.
        // Round, chip and pill kinds have an empty severity property.
        QTest::newRow("filled push") << "FilledPushButton" << "information" << false << 32;
        QTest::newRow("filled tool") << "FilledToolButton" << "information" << false << 32;
        QTest::newRow("lumina") << "LuminaPushButton" << "information" << false << 32;
        QTest::newRow("text push") << "TextPushButton" << "information" << false << 32;
        QTest::newRow("text tool") << "TextToolButton" << "information" << false << 32;
        QTest::newRow("outlined push") << "OutlinedPushButton" << "attention" << true << 32;
        QTest::newRow("outlined tool") << "OutlinedToolButton" << "attention" << true << 48;
        QTest::newRow("tag") << "Tag" << "information" << false << 32;
        QTest::newRow("round push") << "RoundPushButton" << "" << false << 32;
        QTest::newRow("round tool") << "RoundToolButton" << "" << false << 48;
        QTest::newRow("chip") << "Chip" << "" << true << 32;
        QTest::newRow("pill push") << "PillPushButton" << "" << true << 32;
        QTest::newRow("pill tool") << "PillToolButton" << "" << true << 32;
    }

    void construction()
    {
        QFETCH(QString, kind);
        QFETCH(QString, severity);
        QFETCH(bool, checkable);
        QFETCH(int, minimumSide);
        const std::unique_ptr<QAbstractButton> button = makeButton(kind);
        QCOMPARE(button->property("fqw").toString(), kind);
        QCOMPARE(button->property("severity").toString(), severity);
        QCOMPARE(button->isCheckable(), checkable);
        // Templates with a minimum size add their padding to it.
        QVERIFY(button->minimumHeight() >= minimumSide);
        // Every kind shows a pointing-hand cursor.
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    }

    void typesAreRegisteredByName()
    {
        FilledPushButton button;
        // invokeMethod by name, with Q_ARG of these types, needs both types known by name to the
        // meta-type system. That is what these checks establish before the call.
        QVERIFY(QMetaType::fromName("FluentQt::ButtonStatus").isValid());
        QVERIFY(QMetaType::fromName("FluentQt::InfoBarSeverity").isValid());
        QVERIFY(button.metaObject()->indexOfSlot("setStatus(FluentQt::ButtonStatus)") >= 0);
        QVERIFY(button.metaObject()->indexOfSlot("setSeverity(FluentQt::InfoBarSeverity)") >= 0);
        QVERIFY(QMetaObject::invokeMethod(&button, "setStatus", Q_ARG(FluentQt::ButtonStatus, ButtonStatus::Error)));
        QCOMPARE(button.status(), ButtonStatus::Error);
    }

    void severityMapsToStatus_data()
    {
        QTest::addColumn<int>("severity");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("name");
        // The values are raw enum integers. Severities warning 2 and error 3 map to statuses 3 and
        // 4. Status 2 is not reached from any severity, and an out-of-range severity 9 falls back
        // to status 0, "information".
        QTest::newRow("info") << 0 << 0 << "information";
        QTest::newRow("success") << 1 << 1 << "success";
        QTest::newRow("warning") << 2 << 3 << "warning";
        QTest::newRow("error") << 3 << 4 << "error";
        QTest::newRow("out of range") << 9 << 0 << "information";
    }

    void severityMapsToStatus()
    {
        QFETCH(int, severity);
        QFETCH(int, status);
        QFETCH(QString, name);
        for (const QString &kind : {QStringLiteral("FilledPushButton"), QStringLiteral("TextToolButton"),
                                    QStringLiteral("OutlinedPushButton"), QStringLiteral("Tag")}) {
            const std::unique_ptr<QAbstractButton> button = makeButton(kind);
            // Start elsewhere so that the mapping, not the default, is seen.
            QMetaObject::invokeMethod(button.get(), "setStatus", Q_ARG(FluentQt::ButtonStatus, ButtonStatus::Attention));
            QMetaObject::invokeMethod(button.get(), "setSeverity",
                                      Q_ARG(FluentQt::InfoBarSeverity, InfoBarSeverity(severity)));
            QCOMPARE(button->property("severity").toString(), name);
        }
        // The free function and the button setters must agree on the mapping.
        QCOMPARE(int(buttonStatusForSeverity(InfoBarSeverity(severity))), status);
        QCOMPARE(buttonStatusName(ButtonStatus(status)), name);
    }

    void statusColoursPerTheme()
    {
        // In Light, Information is a neutral grey, not the accent colour.
        QCOMPARE(buttonStatusColor(ButtonStatus::Information), QColor(128, 128, 128));
        QCOMPARE(buttonStatusColor(ButtonStatus::Attention), QColor("#00a2b7"));
        QCOMPARE(buttonStatusColor(ButtonStatus::Error), semanticColor(SemanticColor::Critical, Theme::Light));
        // An unknown status is named "information", the same fallback as an out-of-range severity.
        QCOMPARE(buttonStatusName(ButtonStatus(42)), QStringLiteral("information"));
        QCOMPARE(neutralFillColor(true, false, false), QColor(255, 255, 255, 179));
        QCOMPARE(neutralFillColor(true, true, true), QColor(249, 249, 249, 77));
        QCOMPARE(neutralStrokeColor(true, false), QColor(0, 0, 0, 19));
        ThemeManager::instance()->setTheme(Theme::Dark);
        QCOMPARE(buttonStatusColor(ButtonStatus::Information), QColor(138, 138, 138));
        QCOMPARE(buttonStatusColor(ButtonStatus::Attention), QColor("#00d7ff"));
        QCOMPARE(buttonStatusColor(ButtonStatus::Warning), semanticColor(SemanticColor::Caution, Theme::Dark));
        QCOMPARE(neutralFillColor(false, true, true), QColor(255, 255, 255, 11));
        QCOMPARE(neutralStrokeColor(true, true), QColor(255, 255, 255, 13));
    }

    void filledInformationIsGreyNotAccent()
    {
        FilledPushButton button;
        button.resize(100, 32);
        QCOMPARE(renderedPixel(&button, Qt::white, 50, 16), QColor(128, 128, 128));
        ThemeManager::instance()->setTheme(Theme::Dark);
        QCOMPARE(renderedPixel(&button, Qt::black, 50, 16), QColor(138, 138, 138));
        // The disabled state stays set when the theme switches back, so the Light pixel is the
        // disabled grey 205.
        button.setEnabled(false);
        QCOMPARE(renderedPixel(&button, Qt::black, 50, 16), QColor(52, 52, 52));
        ThemeManager::instance()->setTheme(Theme::Light);
        QCOMPARE(renderedPixel(&button, Qt::white, 50, 16), QColor(205, 205, 205));
    }

    void outlinedInformationChecksInAttention()
    {
        OutlinedPushButton button;
        button.setStatus(ButtonStatus::Information);
        button.resize(100, 32);
        // Unchecked: a neutral round-ended outline with nothing inside, corners left clear.
        QCOMPARE(renderedPixel(&button, Qt::white, 50, 16), QColor(Qt::white));
        QCOMPARE(renderedPixel(&button, Qt::white, 1, 1), QColor(Qt::white));
        button.setChecked(true);
        const QColor attention("#00a2b7");
        // Checked, the centre is the attention colour at alpha 22 over white.
        QVERIFY(near(renderedPixel(&button, Qt::white, 50, 16), over(withAlpha(attention, 22), Qt::white)));
        // The left end is round: its outline in the attention colour is at the middle row only.
        QVERIFY(renderedPixel(&button, Qt::white, 0, 16).red() < 200);
        QCOMPARE(renderedPixel(&button, Qt::white, 0, 1), QColor(Qt::white));
    }

    void tagAndTextColours()
    {
        Tag tag;
        tag.resize(80, 28);
        tag.setStatus(ButtonStatus::Success);
        const QColor success = semanticColor(SemanticColor::Success, Theme::Light);
        QVERIFY(near(renderedPixel(&tag, Qt::white, 40, 14), over(withAlpha(success, 24), Qt::white)));
        tag.setStatus(ButtonStatus::Information);
        // With Information the tag uses the neutral fill (255,255,255,179), which is
        // neutralFillColor(true, false, false) in Light.
        QVERIFY(near(renderedPixel(&tag, Qt::white, 40, 14), over(QColor(255, 255, 255, 179), Qt::white)));

        TextToolButton text;
        text.resize(32, 32);
        text.setStatus(ButtonStatus::Error);
        // The solid black icon is drawn in the status colour, so the centre pixel is the critical
        // colour, not black.
        text.setIcon(solidIcon(Qt::black));
        QVERIFY(near(renderedPixel(&text, Qt::white, 16, 16), semanticColor(SemanticColor::Critical, Theme::Light)));
    }

    void luminaGlowFollowsStatus()
    {
        LuminaPushButton button;
        auto *glow = qobject_cast<QGraphicsDropShadowEffect *>(button.graphicsEffect());
        QVERIFY(glow);
        QCOMPARE(glow->blurRadius(), 20.0);
        QCOMPARE(glow->offset(), QPointF(0, 0));
        // The glow starts as the Information grey at alpha 120.
        QCOMPARE(glow->color(), withAlpha(QColor(128, 128, 128), 120));
        button.setSeverity(InfoBarSeverity::Error);
        QCOMPARE(button.status(), ButtonStatus::Error);
        // Changing severity recolours the same effect object instead of replacing it.
        QCOMPARE(button.graphicsEffect(), glow);
        QCOMPARE(glow->color(), withAlpha(semanticColor(SemanticColor::Critical, Theme::Light), 120));
        QCOMPARE(button.property("fqw").toString(), QStringLiteral("LuminaPushButton"));
    }

    void chipCloseMarkSize_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("side");
        // The mark's side is clamped between 10 and 14. At height 30 the side is 12, so the rect
        // is x 100-12-12 = 76, y (30-12)/2 = 9, 12 × 12.
        QTest::newRow("30 px") << 30 << 12;
        QTest::newRow("40 px, the maximum") << 40 << 14;
        QTest::newRow("20 px, the minimum") << 20 << 10;
    }

    void chipCloseMarkSize()
    {
        QFETCH(int, height);
        QFETCH(int, side);
        Chip chip;
        chip.setMinimumHeight(0);
        chip.resize(100, height);
        QCOMPARE(chip.closeButtonRect(), QRect(100 - side - 12, (height - side) / 2, side, side));
        chip.setLayoutDirection(Qt::RightToLeft);
        // Right to left, the mark sits at x 10 whatever the height.
        QCOMPARE(chip.closeButtonRect().x(), 10);
    }

    void chipClosesOnlyWhenPressAndReleaseHitTheMark()
    {
        QWidget window;
        auto *chip = new Chip(&window);
        chip->setText(QStringLiteral("标签"));
        chip->resize(120, 32);
        window.show();
        QSignalSpy closed(chip, &Chip::closedSignal);
        QSignalSpy clicked(chip, &QAbstractButton::clicked);
        const QPoint mark = centreOf(chip->closeButtonRect());

        QTest::mousePress(chip, Qt::LeftButton, {}, mark);
        // A press that lands on the mark does not put the chip into the pressed state.
        QVERIFY(!chip->isDown());
        QTest::mouseRelease(chip, Qt::LeftButton, {}, QPoint(20, 16));
        // Pressing on the mark and releasing elsewhere neither closes the chip nor counts as a
        // click.
        QCOMPARE(closed.count(), 0);
        QCOMPARE(clicked.count(), 0);
        QVERIFY(chip->isVisible());

        // An ordinary click toggles it like any checkable button.
        QTest::mouseClick(chip, Qt::LeftButton, {}, QPoint(20, 16));
        QCOMPARE(clicked.count(), 1);
        QVERIFY(chip->isChecked());

        QTest::mouseClick(chip, Qt::LeftButton, {}, mark);
        // A full click on the mark emits closedSignal, not clicked, and hides the chip.
        QCOMPARE(closed.count(), 1);
        QCOMPARE(clicked.count(), 1);
        QVERIFY(chip->isHidden());
    }

    void chipWithoutCloseMark()
    {
        Chip chip;
        chip.setText(QStringLiteral("筛选"));
        const int closableWidth = chip.sizeHint().width();
        chip.setClosable(false);
        QCOMPARE(chip.isClosable(), false);
        // Without the mark the size hint is 18 px narrower.
        QCOMPARE(chip.sizeHint().width(), closableWidth - 18);
        chip.resize(100, 32);
        chip.show();
        QSignalSpy closed(&chip, &Chip::closedSignal);
        QSignalSpy clicked(&chip, &QAbstractButton::clicked);
        QTest::mouseClick(&chip, Qt::LeftButton, {}, centreOf(chip.closeButtonRect()));
        QCOMPARE(closed.count(), 0);
        // Where the mark would be, a click now counts as an ordinary click.
        QCOMPARE(clicked.count(), 1);
        chip.setStatus(ButtonStatus::Warning);
        // Setting a status updates the "severity" property text too.
        QCOMPARE(chip.property("severity").toString(), QStringLiteral("warning"));
    }

    void iconAndTextLayout()
    {
        // Lumina: black text, icon in the status colour.
        LuminaPushButton button;
        button.setStatus(ButtonStatus::Success);
        const QColor green = buttonStatusColor(ButtonStatus::Success);
        // The glow is removed, so it cannot tint the pixels being measured.
        button.setGraphicsEffect(nullptr);
        button.setIcon(solidIcon(Qt::red));
        button.resize(200, 32);
        const QFontMetrics metrics(button.font());
        button.setText(QStringLiteral("短"));
        // Centred together: icon, 8 px, text.
        const int total = 16 + 8 + metrics.horizontalAdvance(button.text());
        // The content spans 12 to 188, which is 176 px wide. For a text advance of 14, total is 38
        // and start is 12 + 69 = 81. The icon then covers columns 81–96 and the text starts at 105
        // or later.
        const int start = 12 + (176 - total) / 2;
        QImage image = renderOn(&button, Qt::white);
        // The red icon is painted in the status green, so green columns locate the icon.
        QCOMPARE(columnsNear(image, green), qMakePair(start, start + 15));
        QVERIFY(columnsNear(image, QColor(Qt::black)).first >= start + 24);

        // Text too wide for the content: everything starts at the content's left edge, elided.
        button.setText(QString(60, QChar(u'宽')));
        image = renderOn(&button, Qt::white);
        QCOMPARE(columnsNear(image, green), qMakePair(12, 27));
        // The elided text stays within the content's right edge at 188.
        QVERIFY(columnsNear(image, QColor(Qt::black)).second <= 188);

        // Right to left: the icon follows the text.
        button.setText(QStringLiteral("短"));
        button.setLayoutDirection(Qt::RightToLeft);
        image = renderOn(&button, Qt::white);
        // Right to left, the icon's last column is the end of the whole icon-text block.
        QCOMPARE(columnsNear(image, green).second, start + total - 1);

        // These calls pass a null button and then a null painter. The test only requires that
        // neither call crashes.
        drawIconAndText(nullptr, &button, QIcon(), Qt::black, Qt::black);
        QPainter painter(&image);
        drawIconAndText(&painter, nullptr, QIcon(), Qt::black, Qt::black);
    }

    void pillFaces()
    {
        PillPushButton pill;
        pill.setText(QString());
        pill.resize(80, 32);
        // Unchecked, the pill's centre is a light grey at alpha 194 over white.
        QVERIFY(near(renderedPixel(&pill, Qt::white, 40, 16), over(QColor(243, 243, 243, 194), Qt::white)));
        pill.setChecked(true);
        QVERIFY(near(renderedPixel(&pill, Qt::white, 40, 16), currentAccentColor()));
        pill.setEnabled(false);
        // Disabling while checked replaces the accent with black at alpha 55.
        QVERIFY(near(renderedPixel(&pill, Qt::white, 40, 16), over(QColor(0, 0, 0, 55), Qt::white)));
        // The pill is round: its corners stay clear.
        QCOMPARE(renderedPixel(&pill, Qt::white, 0, 0), QColor(Qt::white));
    }

    void roundToolPaintsItsIcon()
    {
        RoundToolButton button;
        button.resize(48, 48);
        button.setIcon(solidIcon(Qt::blue));
        // The blue icon is drawn black in Light, so the icon colour is replaced, not kept.
        QVERIFY(near(renderedPixel(&button, Qt::white, 24, 24), QColor(Qt::black)));
        QCOMPARE(renderedPixel(&button, Qt::white, 1, 1), QColor(Qt::white));
    }

    void snapshots()
    {
        QWidget panel;
        auto *grid = new QGridLayout(&panel);
        int column = 0;
        for (const QString &kind : {QStringLiteral("FilledPushButton"), QStringLiteral("LuminaPushButton"),
                                    QStringLiteral("TextPushButton"), QStringLiteral("OutlinedPushButton"),
                                    QStringLiteral("Tag"), QStringLiteral("RoundPushButton"), QStringLiteral("Chip"),
                                    QStringLiteral("PillPushButton")}) {
            int row = 0;
            for (const ButtonStatus status : {ButtonStatus::Information, ButtonStatus::Success,
                                              ButtonStatus::Attention, ButtonStatus::Warning, ButtonStatus::Error}) {
                // release() hands ownership to the panel through setParent on the next line.
                // Without it, the temporary unique_ptr would delete the button at the end of the
                // statement.
                QAbstractButton *button = makeButton(kind).release();
                button->setParent(&panel);
                button->setText(buttonStatusName(status));
                // Only kinds that have the slot get a status, so the others show their default
                // face with the status name as text.
                if (button->metaObject()->indexOfSlot("setStatus(FluentQt::ButtonStatus)") >= 0)
                    QMetaObject::invokeMethod(button, "setStatus", Q_ARG(FluentQt::ButtonStatus, status));
                // Row 2 is the Attention row, and checkable kinds are checked there to show their
                // checked face.
                if (row == 2 && button->isCheckable())
                    button->setChecked(true);
                grid->addWidget(button, row++, column);
            }
            ++column;
        }
        panel.show();
        saveThemeSnapshots(&panel, QStringLiteral("statusbuttons"));
        // The snapshot helper must leave the theme in Light.
        QCOMPARE(ThemeManager::instance()->effectiveTheme(), Theme::Light);
    }
};

QTEST_MAIN(TestStatusButtons)
#include "tst_statusbuttons.moc"
