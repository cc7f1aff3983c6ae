#pragma once

#include "pages/instrumentoperationpage.h"

class QAbstractButton;
class QLineEdit;

namespace FluentQt {
class CaptionLabel;
class ComboBox;
class LineEdit;
class PushButton;
}

// Fixed loop current, loop current trims at 4 and 20 mA, PV zero and the PV trim of the
// instrument through its calibration commands.
class CalibrationPage : public InstrumentOperationPage
{
    Q_OBJECT

public:
    explicit CalibrationPage(HomePage *homePage, QWidget *parent = nullptr);

protected:
    void handleOperationFrame(int commandNumber, const HartFrame &frame, bool readBack) override;

private:
    QWidget *makeCalibrationRow(const QString &labelText, QLineEdit *edit, const QString &unitText,
                                QAbstractButton *button, QWidget *parent);
    QWidget *createFixedCurrentCard(QWidget *parent);
    QWidget *createLoopTrimCard(QWidget *parent);
    QWidget *createPvTrimCard(QWidget *parent);

    // A current outside 0–30 mA is refused; typed into source, that box gets the keyboard back.
    void setFixedCurrent(double current, QLineEdit *source = nullptr);
    void trimLoopCurrent(int command, QLineEdit *edit, const QString &operationName);
    void readPvTrimRules();
    void trimPvPoint(int point);
    void handleCalibrationResponse(const HartFrame &frame);
    // The PV trim codes are forgotten and both trim buttons disabled.
    void resetPvTrim();

    FluentQt::ComboBox *presetCurrentCombo = nullptr;
    FluentQt::LineEdit *customCurrentEdit = nullptr;
    FluentQt::LineEdit *lowMeasuredCurrentEdit = nullptr;
    FluentQt::LineEdit *highMeasuredCurrentEdit = nullptr;
    FluentQt::LineEdit *pvLowValueEdit = nullptr;
    FluentQt::LineEdit *pvHighValueEdit = nullptr;
    FluentQt::CaptionLabel *pvTrimRulesLabel = nullptr;
    FluentQt::PushButton *pvLowTrimButton = nullptr;
    FluentQt::PushButton *pvHighTrimButton = nullptr;
    int pvDeviceVariableCode = -1;
    int pvTrimUnitCode = -1;
};
