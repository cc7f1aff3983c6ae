/*
 * Checks AudioWaveformWidget through its setters, signals, the static resampleLevels, recorded
 * painting and synthetic mouse input. Each test builds a fresh widget, and init puts the theme
 * back to Light first. Painting is checked by rendering into a PaintRecorder device and reading
 * back the filled shapes, lines and pens it records. In those recordings the card is one shape,
 * and each bar, or the empty-state line, is one line. Signal spies count emissions to show that
 * setters emit only when the stored value really changes after clamping.
 */
#include "fluentqt/charts/audiowaveformwidget.h"
#include "fluentqt/foundation/thememanager.h"
#include "paintrecorder.h"
#include "widgetpaintcheck.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

using namespace FluentQt;

namespace {

void sendMouse(QWidget *widget, QEvent::Type type, const QPointF &pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // The global position is derived from the widget so the event carries what a real pointer at
    // pos would. sendEvent delivers it synchronously, so spies can be checked on the very next
    // line.
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The bars a waveform draws: one line per bar, in order.
std::unique_ptr<PaintRecorder::Device> paintOf(AudioWaveformWidget &waveform)
{
    // The device takes the widget's size, so the recorded coordinates are the widget's own.
    auto device = std::make_unique<PaintRecorder::Device>(waveform.size());
    // Only DrawChildren is passed and DrawWindowBackground is left out, so the only filled shape
    // recorded is the card the widget paints itself.
    waveform.render(device.get(), QPoint(), QRegion(), QWidget::DrawChildren);
    return device;
}

} // namespace

class TestAudioWaveform : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before every test function, so a Dark theme set by darkColours cannot leak
    // into later tests.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    void defaults()
    {
        AudioWaveformWidget waveform;
        QCOMPARE(waveform.sizeHint(), QSize(640, 180));
        QCOMPARE(waveform.minimumSizeHint(), QSize(180, 72));
        QCOMPARE(waveform.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(waveform.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        QVERIFY(waveform.hasMouseTracking());
        QCOMPARE(waveform.barWidth(), 2.0);
        QCOMPARE(waveform.barGap(), 3.0);
        QCOMPARE(waveform.minBarHeight(), 2.0);
        QCOMPARE(waveform.lightPlayedColor(), QColor(36, 36, 36, 190));
        QCOMPARE(waveform.darkRemainingColor(), QColor(255, 255, 255, 46));
        QCOMPARE(waveform.darkBackgroundColor(), QColor(32, 32, 32));
        QVERIFY(waveform.samples().isEmpty());
    }

    void samplesAreNormalised()
    {
        AudioWaveformWidget waveform;
        QSignalSpy changed(&waveform, &AudioWaveformWidget::samplesChanged);
        // Negative levels take their magnitude and values above 1 clamp to 1. NaN and negative
        // infinity both become 0 rather than being clamped.
        waveform.setSamples({-0.5, 2.0, qQNaN(), -qInf(), 0.25});
        QCOMPARE(waveform.samples(), (QList<double>{0.5, 1.0, 0.0, 0.0, 0.25}));
        QCOMPARE(changed.count(), 1);
        // Setting the already stored, normalised list emits nothing.
        waveform.setSamples({0.5, 1.0, 0.0, 0.0, 0.25});
        QCOMPARE(changed.count(), 1);

        // The QVariantList property goes through the same normalisation: the string becomes 0 and
        // -3 becomes 1.
        waveform.setProperty("sampleLevels", QVariantList{0.75, QStringLiteral("abc"), -3});
        QCOMPARE(waveform.samples(), (QList<double>{0.75, 0.0, 1.0}));
        QCOMPARE(waveform.sampleLevels(), (QVariantList{0.75, 0.0, 1.0}));
        QCOMPARE(changed.count(), 2);

        // clear emits only when there were samples, so the second call finds the list empty and
        // stays silent.
        waveform.clear();
        QCOMPARE(changed.count(), 3);
        waveform.clear();
        QCOMPARE(changed.count(), 3);
    }

    void progressAndMetricsAreClamped()
    {
        AudioWaveformWidget waveform;
        QSignalSpy progress(&waveform, &AudioWaveformWidget::progressChanged);
        // Out-of-range progress is clamped to 0..1.
        waveform.setProgress(1.5);
        QCOMPARE(waveform.progress(), 1.0);
        waveform.setProgress(-1);
        QCOMPARE(waveform.progress(), 0.0);
        waveform.setProgress(0.5);
        waveform.setProgress(0.5);
        // A value within 1e-14 of the stored one counts as unchanged, so of these five calls only
        // 1.0, 0.0 and the first 0.5 emitted.
        waveform.setProgress(0.5 + 1e-14);
        QCOMPARE(progress.count(), 3);
        QCOMPARE(progress.last().at(0).toDouble(), 0.5);
        // NaN progress resolves to 0.
        waveform.setProgress(qQNaN());
        QCOMPARE(waveform.progress(), 0.0);

        QSignalSpy metrics(&waveform, &AudioWaveformWidget::metricsChanged);
        // Width has a floor of 1 px and the gap a floor of 0. A NaN minimum height falls back to
        // 1.
        waveform.setBarWidth(0.2);
        QCOMPARE(waveform.barWidth(), 1.0);
        waveform.setBarGap(-3);
        QCOMPARE(waveform.barGap(), 0.0);
        waveform.setMinBarHeight(qQNaN());
        QCOMPARE(waveform.minBarHeight(), 1.0);
        // NaN width and gap leave the already clamped values as they are, so the count stays at
        // the three emissions above.
        waveform.setBarWidth(qQNaN());
        waveform.setBarGap(qQNaN());
        QCOMPARE(metrics.count(), 3);
    }

    void colours()
    {
        AudioWaveformWidget waveform;
        QSignalSpy colors(&waveform, &AudioWaveformWidget::colorsChanged);
        // Setting a colour to its current value, here the default, emits nothing.
        waveform.setLightPlayedColor(QColor(36, 36, 36, 190));
        QCOMPARE(colors.count(), 0);
        waveform.setDarkBackgroundColor(QColor(10, 20, 30));
        QCOMPARE(waveform.darkBackgroundColor(), QColor(10, 20, 30));
        QCOMPARE(colors.count(), 1);

        // The two-argument form sets the light and dark played colours and keeps the invalid dark
        // colour as given. It leaves the remaining colours at their defaults.
        waveform.setCustomWaveformColor(QColor("#0f9f8f"), QColor());
        QCOMPARE(waveform.lightPlayedColor(), QColor("#0f9f8f"));
        QVERIFY(!waveform.darkPlayedColor().isValid());
        QCOMPARE(waveform.lightRemainingColor(), QColor(36, 36, 36, 36));
        // The four-argument form also sets the remaining colours. Three emissions in all, one per
        // changing call.
        waveform.setCustomWaveformColor(QColor("#0f9f8f"), QColor(), QColor("#3b82f6"), QColor());
        QCOMPARE(waveform.lightRemainingColor(), QColor("#3b82f6"));
        QCOMPARE(waveform.darkRemainingColor(), QColor(255, 255, 255, 46));
        QCOMPARE(colors.count(), 3);
    }

    void resampling_data()
    {
        QTest::addColumn<int>("sampleCount");
        QTest::addColumn<int>("bars");
        QTest::addColumn<QList<double>>("levels");
        // Samples i / count: each bar shows its last (largest) sample.
        QList<double> tenths;
        for (int i = 0; i < 100; ++i)
            tenths.append((10.0 * i + 9) / 1000.0);
        QTest::newRow("1000 samples in 100 bars") << 1000 << 100 << tenths;
        // Seven samples split as {0,1}, {2,3} and {4,5,6}, so the bars show 1/7, 3/7 and 6/7.
        QTest::newRow("7 samples in 3 bars") << 7 << 3 << QList<double>{1 / 7.0, 3 / 7.0, 6 / 7.0};
        // With fewer samples than bars the samples come back unchanged rather than stretched to
        // 100 bars.
        QTest::newRow("fewer samples than bars") << 3 << 100 << QList<double>{0.0, 1 / 3.0, 2 / 3.0};
        // A zero count on either side yields an empty list.
        QTest::newRow("no samples") << 0 << 10 << QList<double>{};
        QTest::newRow("no bars") << 5 << 0 << QList<double>{};
    }

    void resampling()
    {
        QFETCH(int, sampleCount);
        QFETCH(int, bars);
        QFETCH(QList<double>, levels);
        QList<double> samples;
        for (int i = 0; i < sampleCount; ++i)
            samples.append(double(i) / sampleCount);
        QCOMPARE(AudioWaveformWidget::resampleLevels(samples, bars), levels);
    }

    // One bar per step of width plus gap, as tall as its level, coloured as played left of the
    // position.
    void bars()
    {
        AudioWaveformWidget waveform;
        // At 640 by 180 the bars start at x 16 and step 5 px (width 2 plus gap 3). They centre at
        // y 90 with at most 148 px height, which leaves 16 px margins all round.
        waveform.resize(640, 180);
        QList<double> samples;
        for (int i = 0; i < 10; ++i)
            samples.append(i / 9.0);
        waveform.setSamples(samples);
        waveform.setProgress(0.5);
        auto device = paintOf(waveform);
        const PaintRecorder::Engine *engine = device->engine();
        QCOMPARE(engine->shapes.size(), 1);
        QCOMPARE(engine->shapes.first().fill(), QColor(255, 255, 255));
        QCOMPARE(engine->lines.size(), 10);
        const double cy = 90;
        const double H = 148;
        for (int i = 0; i < 10; ++i) {
            const QLineF line = engine->lines.at(i);
            // Centre of bar i: left margin 16, plus i steps of 5, plus half the 2 px width. Bar 3
            // sits at 32.
            const double x = 16 + i * 5 + 1;
            QCOMPARE(line.x1(), x);
            // Height grows linearly from the 2 px minimum to the full 148. The last sample, 1.0,
            // gives 146 + 2 = 148, spanning y 16 to 164.
            const double h = std::max(2.0, std::min(H, (H - 2) * samples.at(i) + 2));
            QCOMPARE(line.y1(), cy - h / 2);
            QCOMPARE(line.y2(), cy + h / 2);
            // The ten bars sit at x 17 to 62, all left of the middle at progress 0.5, so every one
            // takes the played colour.
            QCOMPARE(engine->linePens.at(i).color(), QColor(36, 36, 36, 190));
            QCOMPARE(engine->linePens.at(i).capStyle(), Qt::RoundCap);
        }

        // 1000 samples: 122 bars fit, the ones right of the middle in the remaining colour.
        QList<double> many(1000, 0.5);
        waveform.setSamples(many);
        device = paintOf(waveform);
        // The 608 px between the margins fits 122 bars: 122 × 2 + 121 × 3 = 607 px.
        QCOMPARE(device->engine()->lines.size(), 122);
        const QList<QPen> &pens = device->engine()->linePens;
        QCOMPARE(pens.at(60).color(), QColor(36, 36, 36, 190));
        // At progress 0.5 the split falls between bar 60 and bar 61 of 122.
        QCOMPARE(pens.at(61).color(), QColor(36, 36, 36, 36));
        QCOMPARE(pens.last().color(), QColor(36, 36, 36, 36));
    }

    void withoutSamplesADottedLine()
    {
        AudioWaveformWidget waveform;
        waveform.resize(300, 100);
        auto device = paintOf(waveform);
        QCOMPARE(device->engine()->lines.size(), 1);
        // Without samples, a dotted line spans the bar area between the 16 px margins at half the
        // 100 px height.
        QCOMPARE(device->engine()->lines.first(), QLineF(16, 50, 284, 50));
        QCOMPARE(device->engine()->linePens.first().style(), Qt::DotLine);
        QCOMPARE(device->engine()->linePens.first().color(), QColor(36, 36, 36, 36));

        // Narrower than 32 px there is no bar area: only the card.
        waveform.resize(30, 100);
        waveform.setSamples({1.0, 0.5});
        device = paintOf(waveform);
        // A width of 30 minus two 16 px margins leaves no room, so even with samples no line is
        // recorded.
        QVERIFY(device->engine()->lines.isEmpty());
        QCOMPARE(device->engine()->shapes.size(), 1);
    }

    void infiniteMetricsPaintOneBar()
    {
        AudioWaveformWidget waveform;
        waveform.resize(200, 80);
        waveform.setSamples({0.5, 1.0});
        // An infinite gap still leaves room for exactly one bar.
        waveform.setBarGap(qInf());
        auto device = paintOf(waveform);
        QCOMPARE(device->engine()->lines.size(), 1);
        waveform.setBarGap(3);
        // An infinite bar width fits none.
        waveform.setBarWidth(qInf());
        device = paintOf(waveform);
        QVERIFY(device->engine()->lines.isEmpty());
    }

    void darkColours()
    {
        ThemeManager::instance()->setTheme(Theme::Dark);
        AudioWaveformWidget waveform;
        waveform.resize(200, 80);
        waveform.setSamples({0.3});
        auto device = paintOf(waveform);
        // The theme is Dark before construction, so the card takes darkBackgroundColor and the
        // unplayed bar takes darkRemainingColor.
        QCOMPARE(device->engine()->shapes.first().fill(), QColor(32, 32, 32));
        QCOMPARE(device->engine()->linePens.first().color(), QColor(255, 255, 255, 46));
        waveform.setProgress(1);
        device = paintOf(waveform);
        // At progress 1 the single bar is played and drawn in the dark played colour.
        QCOMPARE(device->engine()->linePens.first().color(), QColor(255, 255, 255, 210));
        WidgetPaintCheck::saveThemeSnapshots(&waveform, QStringLiteral("audio-waveform"));
    }

    // Clicking seeks, dragging follows the pointer clamped to the bar area, and the release
    // reports once more; other buttons and free moves do nothing.
    void seeking()
    {
        AudioWaveformWidget waveform;
        // A width of 216 leaves a 184 px bar area from x 16 to 200, so x 62 maps to 46 / 184 =
        // 0.25.
        waveform.resize(216, 100);
        waveform.show();
        QVERIFY(QTest::qWaitForWindowExposed(&waveform));
        QSignalSpy clicked(&waveform, &AudioWaveformWidget::waveformClicked);
        QSignalSpy moved(&waveform, &AudioWaveformWidget::waveformMoved);
        QSignalSpy progress(&waveform, &AudioWaveformWidget::progressChanged);

        // A move with no button and a right-button press are sent directly with explicit button
        // states. Neither reports a position.
        sendMouse(&waveform, QEvent::MouseMove, QPointF(100, 50), Qt::NoButton, Qt::NoButton);
        sendMouse(&waveform, QEvent::MouseButtonPress, QPointF(100, 50), Qt::RightButton, Qt::RightButton);
        QCOMPARE(clicked.count() + moved.count(), 0);

        QTest::mousePress(&waveform, Qt::LeftButton, {}, QPoint(16, 50));
        // The press reports 0.0 through waveformClicked only. Progress was 0 already, so no
        // progressChanged is emitted.
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().at(0).toDouble(), 0.0);
        QCOMPARE(progress.count(), 0);
        QTest::mouseMove(&waveform, QPoint(62, 50));
        QCOMPARE(moved.last().at(0).toDouble(), 0.25);
        QCOMPARE(waveform.progress(), 0.25);
        // Past the right edge the position clamps to 1.
        QTest::mouseMove(&waveform, QPoint(400, 50));
        QCOMPARE(moved.last().at(0).toDouble(), 1.0);
        QTest::mouseRelease(&waveform, Qt::LeftButton, {}, QPoint(400, 50));
        // The press did not emit waveformMoved: the two moves and the release make three.
        QCOMPARE(moved.count(), 3);
        QCOMPARE(moved.last().at(0).toDouble(), 1.0);
        // progressChanged fired for 0.25 and 1.0 only.
        QCOMPARE(progress.count(), 2);

        // After the release moves no longer seek.
        QTest::mouseMove(&waveform, QPoint(30, 50));
        QCOMPARE(moved.count(), 3);
        QCOMPARE(waveform.progress(), 1.0);
    }
};

QTEST_MAIN(TestAudioWaveform)
#include "tst_audiowaveform.moc"
