/*
 * Qt Test cases for ColorDialog and its parts: the hue panel, brightness slider, numeric, opacity
 * and hex edits, and the colour card. They check the layout in both alpha modes, and how typed
 * values, panel clicks and slider moves change the working colour while the other controls stay in
 * sync. They also check that colorChanged fires only when OK accepts a value that differs from the
 * starting colour, and they cover validators, the placement of the "#" and "%" labels, and card
 * painting. retype imitates a user typing over a field, and runDialog drives a modal exec() from a
 * queued timer. The theme singleton is reset to Light before each test.
 */
#include "fluentqt/extra/brightnessslider.h"
#include "fluentqt/extra/colorcard.h"
#include "fluentqt/extra/colordialog.h"
#include "fluentqt/extra/colorlineedit.h"
#include "fluentqt/extra/hexcolorlineedit.h"
#include "fluentqt/extra/huepanel.h"
#include "fluentqt/extra/opacitylineedit.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/lineeditbutton.h"
#include "fluentqt/widgets/primarypushbutton.h"
#include "fluentqt/widgets/pushbutton.h"
#include "widgetpaintcheck.h"

#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace FluentQt;
using namespace WidgetPaintCheck;

namespace {

// Types over the whole text of an edit, as a user selecting it first would.
void retype(QLineEdit *edit, const QString &text)
{
    // Focus and a full selection make keyClicks replace the text one key at a time, so every
    // intermediate string goes through the validator and edit signals.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Runs the dialog modally; the step runs once it is up, then the given button ends it.
int runDialog(ColorDialog *dialog, const std::function<void()> &step, QAbstractButton *finish)
{
    // A zero-delay single shot fires inside the event loop that exec() starts, so the step runs
    // with the dialog up. finish must close the dialog, or exec() never returns. Tying the timer
    // to the dialog discards the lambda if the dialog is destroyed first.
    QTimer::singleShot(0, dialog, [step, finish] {
        step();
        finish->click();
    });
    // The result is the dialog's result code, compared against QDialog::Accepted or
    // QDialog::Rejected.
    return dialog->exec();
}

} // namespace

class TestColorDialog : public QObject
{
    Q_OBJECT

private slots:
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    // The opacity row adds 40 px in alpha mode: 696 to 736 for the frame and 560 to 600 for the
    // scroll widget. Alpha 128 is 0x80, hence "80ff0000"; without alpha the starting colour
    // becomes opaque at 255.
    void construction_data()
    {
        QTest::addColumn<bool>("alpha");
        QTest::addColumn<int>("frameHeight");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<int>("oldAlpha");
        QTest::newRow("without alpha") << false << 696 << QStringLiteral("ff0000") << 255;
        QTest::newRow("with alpha") << true << 736 << QStringLiteral("80ff0000") << 128;
    }

    void construction()
    {
        QFETCH(bool, alpha);
        QFETCH(int, frameHeight);
        QFETCH(QString, hex);
        QFETCH(int, oldAlpha);
        QWidget window;
        window.resize(700, 800);
        // The arguments are the starting colour, the title, the parent and whether alpha is
        // enabled.
        ColorDialog dialog(QColor(255, 0, 0, 128), QStringLiteral("Pick"), &window, alpha);
        QCOMPARE(dialog.isAlphaEnabled(), alpha);
        QCOMPARE(dialog.widget()->size(), QSize(488, frameHeight));
        QCOMPARE(dialog.oldColor().alpha(), oldAlpha);
        QCOMPARE(dialog.color(), dialog.oldColor());
        QCOMPARE(dialog.hexLineEdit()->text(), hex);
        QCOMPARE(dialog.hexLineEdit()->colorFormat(), alpha ? QColor::HexArgb : QColor::HexRgb);
        QCOMPARE(dialog.opacityLineEdit()->isVisibleTo(&dialog), alpha);
        QCOMPARE(dialog.opacityLabel()->isVisibleTo(&dialog), alpha);
        QCOMPARE(dialog.scrollWidget()->size(), QSize(440, alpha ? 600 : 560));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Pick"));
        QCOMPARE(dialog.titleLabel()->text(), QStringLiteral("Pick"));
        QCOMPARE(dialog.property("fqw").toString(), QStringLiteral("ColorDialogPopup"));
        QCOMPARE(dialog.widget()->property("fqw").toString(), QStringLiteral("ColorDialog"));
        QCOMPARE(styleSourceOf(dialog.scrollArea()), StyleSource(StyleSourceId::ColorDialog));
        QCOMPARE(dialog.oldColorCard()->pos(), QPoint(288, 174));
        QCOMPARE(dialog.hexLineEdit()->pos(), QPoint(196, 381));
        QCOMPARE(dialog.yesButton()->text(), QStringLiteral("OK"));
        QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("Cancel"));
        QCOMPARE(dialog.yesButton()->width(), 216);
        QCOMPARE(dialog.newColorCard()->isAlphaEnabled(), alpha);
        QCOMPARE(dialog.redLineEdit()->text(), QStringLiteral("255"));
        // Opacity is shown as a percentage: 128 / 255 is about 50.2 %, written as "50".
        QCOMPARE(dialog.opacityLineEdit()->text(), alpha ? QStringLiteral("50") : QStringLiteral("100"));

        // Colours set from outside lose their transparency without alpha.
        dialog.setColor(QColor(0, 0, 255, 10));
        // oldColor keeps its construction value; only the working colour follows setColor.
        QCOMPARE(dialog.color().alpha(), alpha ? 10 : 255);
        QCOMPARE(dialog.hexLineEdit()->text().size(), alpha ? 8 : 6);
        QCOMPARE(dialog.oldColor().alpha(), oldAlpha);
    }

    void invalidColourIsTheAccent()
    {
        // An invalid colour falls back to the theme accent at construction, in setColor and in a
        // bare HuePanel.
        ColorDialog dialog{QColor(), QString()};
        QCOMPARE(dialog.oldColor().rgb(), ThemeManager::instance()->accentColor().rgb());
        dialog.setColor(QColor());
        QCOMPARE(dialog.color().rgb(), ThemeManager::instance()->accentColor().rgb());
        QCOMPARE(HuePanel(QColor()).color().hue(), ThemeManager::instance()->accentColor().hue());
    }

    // Typing changes the colour as soon as the text is a whole value; partial input changes nothing.
    void editsChangeTheColour_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QColor>("expected");
        // Each row starts from (10, 128, 64, 200) and types into one edit. Opacity 50 gives 127.5,
        // which rounds to alpha 128. The eight hex digits are ARGB, so "40" becomes alpha 64. Five
        // hex digits are incomplete and leave the colour unchanged.
        QTest::newRow("red 12") << QStringLiteral("red") << QStringLiteral("12") << QColor(12, 128, 64, 200);
        QTest::newRow("green 0") << QStringLiteral("green") << QStringLiteral("0") << QColor(10, 0, 64, 200);
        QTest::newRow("blue 255") << QStringLiteral("blue") << QStringLiteral("255") << QColor(10, 128, 255, 200);
        QTest::newRow("opacity 100") << QStringLiteral("opacity") << QStringLiteral("100") << QColor(10, 128, 64, 255);
        QTest::newRow("opacity 50") << QStringLiteral("opacity") << QStringLiteral("50") << QColor(10, 128, 64, 128);
        QTest::newRow("hex, eight digits") << QStringLiteral("hex") << QStringLiteral("4000ff00") << QColor(0, 255, 0, 64);
        QTest::newRow("hex, five digits") << QStringLiteral("hex") << QStringLiteral("00ff0") << QColor(10, 128, 64, 200);
    }

    void editsChangeTheColour()
    {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QColor, expected);
        QWidget window;
        window.resize(700, 800);
        window.show();
        ColorDialog dialog(QColor(10, 128, 64, 200), QString(), &window, true);
        dialog.show();
        const QHash<QString, QLineEdit *> edits{{QStringLiteral("red"), dialog.redLineEdit()},
                                               {QStringLiteral("green"), dialog.greenLineEdit()},
                                               {QStringLiteral("blue"), dialog.blueLineEdit()},
                                               {QStringLiteral("opacity"), dialog.opacityLineEdit()},
                                               {QStringLiteral("hex"), dialog.hexLineEdit()}};
        // Editing alone never emits colorChanged; only accepting with OK does.
        QSignalSpy changed(&dialog, &ColorDialog::colorChanged);
        retype(edits.value(edit), typed);
        QCOMPARE(dialog.color().rgba(), expected.rgba());
        QCOMPARE(dialog.newColorCard()->color().rgba(), expected.rgba());
        QCOMPARE(changed.count(), 0);
        // The other edits follow, the edited one keeps what was typed.
        if (edit != QStringLiteral("hex"))
            QCOMPARE(dialog.hexLineEdit()->text(), expected.name(QColor::HexArgb).mid(1));
        if (edit != QStringLiteral("red"))
            QCOMPARE(dialog.redLineEdit()->text(), QString::number(expected.red()));
        // The edited field keeps exactly what was typed, even an incomplete "00ff0", instead of
        // being rewritten from the colour.
        QCOMPARE(edits.value(edit)->text(), typed);
        dialog.reject();
    }

    void huePanelPicking()
    {
        QWidget window;
        window.resize(700, 800);
        window.show();
        // The panel always shows value 255, whatever the brightness of the starting colour.
        ColorDialog dialog(QColor::fromHsv(300, 40, 128, 100), QString(), &window, true);
        dialog.show();
        HuePanel *panel = dialog.huePanel();
        QCOMPARE(panel->color().value(), 255);

        // On the 256-px panel, x 128 gives hue 128 / 256 * 360 = 180, and y 64 gives saturation
        // 255 * (1 - 64 / 256), about 191.
        sendMouse(panel, QEvent::MouseButtonPress, QPointF(128, 64));
        QCOMPARE(panel->pickerPosition(), QPoint(128, 64));
        // Brightness and opacity of the current colour stay.
        QCOMPARE(dialog.color().hsvHue(), 180);
        QCOMPARE(dialog.color().hsvSaturation(), 191);
        QCOMPARE(dialog.color().value(), 128);
        QCOMPARE(dialog.color().alpha(), 100);
        // Dragging beyond the panel is held at its edge.
        sendMouse(panel, QEvent::MouseMove, QPointF(400, -30));
        sendMouse(panel, QEvent::MouseButtonRelease, QPointF(400, -30));
        QCOMPARE(panel->pickerPosition(), QPoint(256, 0));
        QCOMPARE(dialog.color().hsvHue(), 359);
        QCOMPARE(dialog.color().hsvSaturation(), 255);

        // The brightness slider leaves the picker where it is.
        dialog.brightSlider()->setValue(30);
        QCOMPARE(dialog.color().value(), 30);
        QCOMPARE(dialog.color().hsvHue(), 359);
        QCOMPARE(panel->pickerPosition(), QPoint(256, 0));
        QCOMPARE(dialog.redLineEdit()->text(), QString::number(dialog.color().red()));
        dialog.reject();
    }

    void huePanelPicker_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QPoint>("picker");
        QTest::addColumn<int>("hue");
        QTest::newRow("grey: hue 0, bottom edge") << QColor(128, 128, 128) << QPoint(0, 256) << 0;
        QTest::newRow("black") << QColor(Qt::black) << QPoint(0, 256) << 0;
        QTest::newRow("full red at the top left") << QColor(Qt::red) << QPoint(0, 0) << 0;
        // Blue has hue 240, and 240 / 360 * 256 is about 170.7, which places the picker at x 171.
        QTest::newRow("full blue") << QColor(Qt::blue) << QPoint(171, 0) << 240;
    }

    void huePanelPicker()
    {
        QFETCH(QColor, color);
        QFETCH(QPoint, picker);
        QFETCH(int, hue);
        HuePanel panel(color);
        QCOMPARE(panel.pickerPosition(), picker);
        QCOMPARE(panel.color().hsvHue(), hue);
        QCOMPARE(panel.color().value(), 255);
    }

    void brightnessSlider()
    {
        // The slider range 0 to 255 is the HSV value, so it starts at the colour's value of 90.
        BrightnessSlider slider(QColor::fromHsv(120, 200, 90));
        QCOMPARE(slider.minimum(), 0);
        QCOMPARE(slider.maximum(), 255);
        QCOMPARE(slider.value(), 90);
        // The gradient's dark end is the colour's hue and saturation at value 0. The handle colour
        // depends on the theme: rgb(222, 222, 222) in Light and rgb(55, 55, 55) in Dark.
        QVERIFY(slider.styleSheet().contains(QStringLiteral("hsv(120, 200, 0)")));
        QVERIFY(slider.styleSheet().contains(QStringLiteral("rgb(222, 222, 222)")));
        QSignalSpy changed(&slider, &BrightnessSlider::colorChanged);
        // setColor called from code emits nothing, while setValue emits once, keeping hue and
        // saturation.
        slider.setColor(QColor::fromHsv(10, 20, 30));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(slider.value(), 30);
        slider.setValue(200);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<QColor>(), QColor::fromHsv(10, 20, 200));
        // The gradient survives a theme change, with the dark handle.
        ThemeManager::instance()->setTheme(Theme::Dark);
        QVERIFY(slider.styleSheet().contains(QStringLiteral("hsv(10, 20, 0)")));
        QVERIFY(slider.styleSheet().contains(QStringLiteral("rgb(55, 55, 55)")));
        ThemeManager::instance()->setTheme(Theme::Light);
    }

    // OK announces the colour only when its value differs from the starting colour.
    void okAnnouncesRealChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("announced");
        QTest::newRow("nothing changed") << QString() << false;
        QTest::newRow("back to the start through HSV") << QStringLiteral("round trip") << false;
        QTest::newRow("a new colour") << QStringLiteral("green") << true;
    }

    void okAnnouncesRealChanges()
    {
        QFETCH(QString, change);
        QFETCH(bool, announced);
        QWidget window;
        window.resize(700, 800);
        window.show();
        ColorDialog dialog(QColor(255, 0, 0), QString(), &window);
        QSignalSpy changed(&dialog, &ColorDialog::colorChanged);
        // If a QVERIFY fails inside this lambda it returns only from the lambda; runDialog still
        // clicks the finish button, so exec() ends.
        const int result = runDialog(&dialog, [&] {
            if (change == QStringLiteral("round trip")) {
                sendMouse(dialog.huePanel(), QEvent::MouseButtonPress, QPointF(100, 100));
                sendMouse(dialog.huePanel(), QEvent::MouseButtonRelease, QPointF(100, 100));
                sendMouse(dialog.huePanel(), QEvent::MouseButtonPress, QPointF(0, 0));
                sendMouse(dialog.huePanel(), QEvent::MouseButtonRelease, QPointF(0, 0));
                // Clicking (0, 0) gives back full red, but in HSV form, and QColor equality also
                // compares the colour model; OK must compare the value instead.
                QVERIFY(dialog.color() != dialog.oldColor()); // another colour model, same value
            } else if (change == QStringLiteral("green")) {
                retype(dialog.greenLineEdit(), QStringLiteral("200"));
            }
        }, dialog.yesButton());
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(changed.count(), announced ? 1 : 0);
        if (announced)
            QCOMPARE(changed.at(0).at(0).value<QColor>().rgba(), QColor(255, 200, 0).rgba());
    }

    void cancelAnnouncesNothing()
    {
        QWidget window;
        window.resize(700, 800);
        window.show();
        ColorDialog dialog(QColor(255, 0, 0), QString(), &window);
        QSignalSpy changed(&dialog, &ColorDialog::colorChanged);
        // The blue edit does change the working colour, but Cancel rejects it without announcing
        // anything.
        const int result = runDialog(&dialog, [&] { retype(dialog.blueLineEdit(), QStringLiteral("9")); },
                                     dialog.cancelButton());
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(changed.count(), 0);
    }

    void editValidators()
    {
        ColorLineEdit edit(7);
        QCOMPARE(edit.text(), QStringLiteral("7"));
        QCOMPARE(edit.size(), QSize(136, 33));
        QSignalSpy values(&edit, &ColorLineEdit::valueChanged);
        // setText from code does not emit valueChanged; only typing does.
        edit.setText(QStringLiteral("9"));
        QCOMPARE(values.count(), 0);
        // 3 and 30 are values; 300 is only ever on its way to one.
        retype(&edit, QStringLiteral("300"));
        QCOMPARE(values.count(), 2);
        QCOMPARE(values.at(1).at(0).toString(), QStringLiteral("30"));
        // "x" is refused by the validator, so the selected "300" stays.
        retype(&edit, QStringLiteral("x"));
        QCOMPARE(edit.text(), QStringLiteral("300"));
        QCOMPARE(values.count(), 2);

        OpacityLineEdit opacity(128);
        QCOMPARE(opacity.text(), QStringLiteral("50"));
        QCOMPARE(opacity.suffixLabel()->text(), QStringLiteral("%"));
        const QFontMetrics metrics(opacity.font());
        // The "%" label sits 18 px right of the text's advance and moves when the text changes.
        QCOMPARE(opacity.suffixLabel()->x(), metrics.horizontalAdvance(QStringLiteral("50")) + 18);
        opacity.setText(QStringLiteral("100"));
        QCOMPARE(opacity.suffixLabel()->x(), metrics.horizontalAdvance(QStringLiteral("100")) + 18);

        // With alpha on, the hex text is ARGB without the "#", which lives in a separate label at
        // (7, 2).
        HexColorLineEdit hex(QColor(1, 2, 3, 4), nullptr, true);
        QCOMPARE(hex.text(), QStringLiteral("04010203"));
        QCOMPARE(hex.prefixLabel()->text(), QStringLiteral("#"));
        QCOMPARE(hex.prefixLabel()->pos(), QPoint(7, 2));
    }

    // The suffix follows numbers the dialog writes with the edit's signals blocked.
    void opacitySuffixFollowsDialogWrites()
    {
        ColorDialog dialog(QColor(0, 0, 0, 255), QString(), nullptr, true);
        // Alpha 13 is 13 / 255 * 100, about 5.1 %, written as "5".
        dialog.setColor(QColor(0, 0, 0, 13));
        QCOMPARE(dialog.opacityLineEdit()->text(), QStringLiteral("5"));
        QCOMPARE(dialog.opacityLineEdit()->suffixLabel()->x(),
                 QFontMetrics(dialog.opacityLineEdit()->font()).horizontalAdvance(QStringLiteral("5")) + 18);
    }

    // The "#" and "%" labels neither cover the text nor take the clicks meant for the edit.
    void prefixAndSuffixStayOutOfTheWay()
    {
        QWidget window;
        window.resize(700, 800);
        window.show();
        ColorDialog dialog(QColor(0, 0, 0, 128), QString(), &window, true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        HexColorLineEdit *hex = dialog.hexLineEdit();
        QLabel *prefix = hex->prefixLabel();
        // hashEnd is the x, in the edit's coordinates, just past the "#" glyph.
        const int hashEnd = prefix->x() + prefix->contentsRect().left()
            + prefix->fontMetrics().horizontalAdvance(QStringLiteral("#"));
        hex->setCursorPosition(0);
        const QRect cursor = hex->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // With the cursor at position 0, text must start at or after hashEnd, so the margin leaves
        // room for the prefix.
        QVERIFY2(cursor.center().x() >= hashEnd, qPrintable(QString::number(cursor.x())));
        // No child at hashEnd + 10 means the label ends before the text area and cannot take
        // clicks there.
        QCOMPARE(hex->childAt(QPoint(hashEnd + 10, hex->height() / 2)), nullptr);

        OpacityLineEdit *opacity = dialog.opacityLineEdit();
        opacity->setFocus();
        // The clear button appears once the edit has focus. It must be the child found at its own
        // centre, so the "%" label does not lie over it.
        QTRY_VERIFY(opacity->clearButton()->isVisible());
        const QPoint clearCentre = opacity->clearButton()->geometry().center();
        QCOMPARE(opacity->childAt(clearCentre), static_cast<QWidget *>(opacity->clearButton()));
        dialog.reject();
    }

    void colorCardPaint()
    {
        ColorCard card(QColor(255, 0, 0, 0));
        QCOMPARE(card.size(), QSize(44, 128));
        // Fully transparent: without alpha nothing but the faint outline, with alpha the checkerboard.
        QCOMPARE(renderedPixel(&card, Qt::white, 6, 2), QColor(Qt::white));
        card.setAlphaEnabled(true);
        const QColor light = renderedPixel(&card, Qt::white, 6, 2);
        // In alpha mode a checker square there is rgba(0, 0, 0, 26) over white in Light, and
        // rgba(255, 255, 255, 26) over black in Dark.
        QCOMPARE(light, over(QColor(0, 0, 0, 26), Qt::white));
        ThemeManager::instance()->setTheme(Theme::Dark);
        QCOMPARE(renderedPixel(&card, Qt::black, 6, 2), over(QColor(255, 255, 255, 26), Qt::black));
        ThemeManager::instance()->setTheme(Theme::Light);
        card.setColor(QColor(0, 0, 255));
        // An opaque colour fills the card's interior, sampled here at (20, 60).
        QCOMPARE(renderedPixel(&card, Qt::white, 20, 60), QColor(Qt::blue));
    }

    void snapshots()
    {
        QWidget window;
        window.resize(600, 800);
        window.show();
        ColorDialog dialog(QColor(0, 120, 212, 180), QStringLiteral("Choose color"), &window, true);
        // The dialog is shown and exposed before the snapshot so its layout is settled.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        saveThemeSnapshots(dialog.widget(), QStringLiteral("color-dialog"));
        dialog.reject();
    }
};

// QTEST_MAIN supplies main() and the application. The .moc include is needed for the Q_OBJECT
// class declared in this file.
QTEST_MAIN(TestColorDialog)

#include "tst_colordialog.moc"
