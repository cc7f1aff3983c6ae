/*
 * Qt Test cases for SwitchButton and its SwitchIndicator. Each slot builds a fresh widget and
 * drives it through public setters, synthetic mouse events or property reads. It then checks the
 * resulting text, layout order, knob position, track colour or painted pixels. ThemeManager is one
 * shared instance and some slots switch it to dark, so init puts it back to light before every
 * slot.
 */
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/switchbutton.h"
#include "fluentqt/widgets/switchindicator.h"
#include "widgetpaintcheck.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace FluentQt;
using WidgetPaintCheck::saveSnapshot;

namespace {


// Builds a left-button mouse event at pos, given in widget coordinates, and delivers it
// synchronously, so the button has reacted before the call returns. A press carries LeftButton in
// its buttons state and a release carries no buttons, as Qt reports once the button is up.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint pos)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestSwitchButton : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every slot, so a dark theme set by trackFollowsAccentShades or the snapshots
    // loop never reaches the next slot.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    void newButtonIsOff()
    {
        SwitchButton button;
        QVERIFY(!button.isChecked());
        QCOMPARE(button.text(), QStringLiteral("Off"));
        QCOMPARE(button.height(), 22);
        QCOMPARE(button.spacing(), 12);
        // With the default position the indicator comes first in the horizontal box and the label
        // second.
        QCOMPARE(button.hBox()->itemAt(0)->widget(), static_cast<QWidget *>(button.indicator()));
        QCOMPARE(button.hBox()->itemAt(1)->widget(), static_cast<QWidget *>(button.label()));
        // The fqw property and the label's style source both tie the widget to the SwitchButton
        // stylesheet template.
        QCOMPARE(button.property("fqw").toString(), QStringLiteral("SwitchButton"));
        QCOMPARE(styleSourceOf(button.label()), int(StyleSourceId::SwitchButton));
        QCOMPARE(button.indicator()->sizeHint(), QSize(42, 22));
        // When off, the knob rests at x = 5; when checked it settles at 25, as the next slot
        // shows.
        QCOMPARE(button.indicator()->sliderX(), 5.0);
    }

    void checkingSlidesAndSignalsOnce()
    {
        SwitchButton button;
        QSignalSpy spy(&button, &SwitchButton::checkedChanged);
        // One real state change emits checkedChanged exactly once and carries the new value.
        button.setChecked(true);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QCOMPARE(button.text(), QStringLiteral("On"));
        // The knob is not placed directly: it travels there in 120 ms.
        QVERIFY(button.indicator()->sliderX() < 25.0);
        // QTRY keeps running the event loop until the animation lands on 25 or the guard timeout
        // runs out.
        QTRY_COMPARE_WITH_TIMEOUT(button.indicator()->sliderX(), 25.0, VELMORIX_HANG_GUARD_MS);

        // The QPropertyAnimation children are counted before a redundant setChecked(true). This
        // shows the no-op neither re-emits nor starts another animation.
        const qsizetype animations = button.indicator()->findChildren<QPropertyAnimation *>().size();
        button.setChecked(true);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(button.indicator()->findChildren<QPropertyAnimation *>().size(), animations);
    }

    void sliderLowerBound_data()
    {
        QTest::addColumn<double>("input");
        QTest::addColumn<double>("expected");
        // setSliderX clamps from below at the off position. 2 becomes 5 and 40 passes through. NaN
        // fails every comparison, yet it must still come out as 5 rather than being stored.
        QTest::newRow("below") << 2.0 << 5.0;
        QTest::newRow("above") << 40.0 << 40.0;
        QTest::newRow("nan") << qQNaN() << 5.0;
    }

    void sliderLowerBound()
    {
        QFETCH(double, input);
        QFETCH(double, expected);
        SwitchIndicator indicator;
        indicator.setSliderX(input);
        QCOMPARE(indicator.sliderX(), expected);
    }

    void releaseOnLabelToggles()
    {
        SwitchButton button;
        button.resize(200, 22);
        // The press lands on the label, not the indicator, and must still give the indicator its
        // pressed look and toggle the button on release.
        const QPoint onLabel(button.label()->geometry().center());
        sendMouse(&button, QEvent::MouseButtonPress, onLabel);
        QVERIFY(button.indicator()->isDownState());
        sendMouse(&button, QEvent::MouseButtonRelease, onLabel);
        QVERIFY(!button.indicator()->isDownState());
        QVERIFY(button.isChecked());

        // Once the button is disabled, the same press and release leave it checked.
        button.setEnabled(false);
        sendMouse(&button, QEvent::MouseButtonPress, onLabel);
        sendMouse(&button, QEvent::MouseButtonRelease, onLabel);
        QVERIFY(button.isChecked());
    }

    void rightPosition()
    {
        // The Right position reverses the order and right-aligns both the box and the label item;
        // indicatorPos reads back as 1.
        SwitchButton button(nullptr, SwitchButton::Right);
        QCOMPARE(button.hBox()->itemAt(0)->widget(), static_cast<QWidget *>(button.label()));
        QCOMPARE(button.hBox()->itemAt(1)->widget(), static_cast<QWidget *>(button.indicator()));
        QCOMPARE(button.hBox()->alignment(), Qt::Alignment(Qt::AlignRight));
        QCOMPARE(button.hBox()->itemAt(0)->alignment(), Qt::Alignment(Qt::AlignRight));
        QCOMPARE(button.hBox()->count(), 2);
        QCOMPARE(button.property("indicatorPos").toInt(), 1);
        button.setIndicatorPos(SwitchButton::Left);
        QCOMPARE(button.hBox()->itemAt(0)->widget(), static_cast<QWidget *>(button.indicator()));
        // The count stays at 2 after moving back to Left, so repositioning reorders the two
        // existing widgets instead of adding them again.
        QCOMPARE(button.hBox()->count(), 2);
    }

    void customTextLastsUntilToggle()
    {
        SwitchButton button;
        // Custom text shows only until the next toggle, which replaces it with the on or off text.
        // setOffText while on leaves the visible text alone and shows only after toggling off.
        button.setText(QStringLiteral("Auto update"));
        QCOMPARE(button.text(), QStringLiteral("Auto update"));
        button.toggle();
        QCOMPARE(button.text(), QStringLiteral("On"));
        button.setOffText(QStringLiteral("Disabled"));
        QCOMPARE(button.text(), QStringLiteral("On"));
        button.toggleChecked();
        QCOMPARE(button.text(), QStringLiteral("Disabled"));
    }

    void textColourSheets()
    {
        SwitchButton button;
        button.setTextColor(QColor(255, 0, 0), QColor(0, 0, 255, 128));
        // Each colour is written as #AARRGGBB into a per-theme sheet on the label. Opaque red
        // gives #ffff0000, and blue at alpha 128 gives #800000ff.
        QCOMPARE(button.label()->property("fqw-light-qss").toString(), QStringLiteral("QLabel{color:#ffff0000;}"));
        QCOMPARE(button.label()->property("fqw-dark-qss").toString(), QStringLiteral("QLabel{color:#800000ff;}"));
        // Setting only the dark colour rewrites the dark sheet and keeps the light colour as it
        // was.
        button.setDarkTextColor(QColor(0, 255, 0));
        QCOMPARE(button.lightTextColor(), QColor(255, 0, 0));
        QCOMPARE(button.label()->property("fqw-dark-qss").toString(), QStringLiteral("QLabel{color:#ff00ff00;}"));
    }

    void trackFollowsAccentShades()
    {
        const QColor accent = ThemeManager::instance()->accentColor();
        SwitchIndicator indicator;
        indicator.setChecked(true);
        // The checked track shows the plain accent at rest, the Light1 shade on hover and Light2
        // when pressed. The shade depends on the current theme, so switching to dark derives it
        // again.
        QCOMPARE(indicator.trackColor(), accent);
        indicator.setHover(true);
        QCOMPARE(indicator.trackColor(), themeColorShade(accent, AccentShade::Light1, Theme::Light));
        indicator.setDown(true);
        QCOMPARE(indicator.trackColor(), themeColorShade(accent, AccentShade::Light2, Theme::Light));
        ThemeManager::instance()->setTheme(Theme::Dark);
        QCOMPARE(indicator.trackColor(), themeColorShade(accent, AccentShade::Light2, Theme::Dark));
        // A custom checked colour pair overrides the accent; in the dark theme the second colour
        // of the pair is shown.
        indicator.setCheckedColor(QColor(1, 2, 3), QColor(4, 5, 6));
        QCOMPARE(indicator.trackColor(), QColor(4, 5, 6));
        // Disabled in dark shows a fixed translucent white whatever the custom colours. Unchecked,
        // the track is transparent.
        indicator.setEnabled(false);
        QCOMPARE(indicator.trackColor(), QColor(255, 255, 255, 41));
        indicator.setChecked(false);
        QCOMPARE(indicator.trackColor(), QColor(Qt::transparent));
    }

    void paintsKnobAtSlider()
    {
        SwitchIndicator indicator;
        indicator.setChecked(true);
        // Setting sliderX directly skips the slide, so the grab sees the knob in its final place.
        indicator.setSliderX(25.0);
        const QImage image = indicator.grab().toImage();
        // Knob centre (31, 11) is white on the accent track.
        QCOMPARE(image.pixelColor(31, 11), QColor(Qt::white));
        // (12, 11) lies on the track left of the knob, so it must match the accent; rgb() drops
        // alpha from both sides of the comparison.
        QCOMPARE(image.pixelColor(12, 11).rgb(), ThemeManager::instance()->accentColor().rgb());
    }

    void snapshots()
    {
        // Each theme gets its own host. The checked, right-positioned button has its knob forced
        // to 25 so the snapshot never catches it mid-slide.
        for (Theme theme : {Theme::Light, Theme::Dark}) {
            ThemeManager::instance()->setTheme(theme);
            QWidget host;
            auto *layout = new QHBoxLayout(&host);
            auto *off = new SwitchButton(&host);
            auto *on = new SwitchButton(&host, SwitchButton::Right);
            on->setChecked(true);
            on->indicator()->setSliderX(25.0);
            layout->addWidget(off);
            layout->addWidget(on);
            // The dark host gets an explicit dark background; the light one keeps the default
            // palette.
            host.setStyleSheet(theme == Theme::Dark ? QStringLiteral("background:#202020") : QString());
            host.resize(260, 40);
            saveSnapshot(&host, theme == Theme::Dark ? QStringLiteral("switchbutton-dark")
                                                     : QStringLiteral("switchbutton-light"));
        }
    }
};

QTEST_MAIN(TestSwitchButton)
#include "tst_switchbutton.moc"
