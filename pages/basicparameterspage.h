#pragma once

#include "pages/instrumentoperationpage.h"

class QAbstractButton;

namespace FluentQt {
class CaptionLabel;
class ComboBox;
class InfoBadge;
class LineEdit;
}

// Reads the sensor limits and the PV configuration of the instrument and writes PV unit, range,
// damping and transfer function, device information, polling address and burst settings.
class BasicParametersPage : public InstrumentOperationPage
{
    Q_OBJECT

public:
    explicit BasicParametersPage(HomePage *homePage, QWidget *parent = nullptr);

    // The combo's current item data as an int; defaultValue for a null combo or other data.
    static int comboValue(const FluentQt::ComboBox *combo, int defaultValue);
    // Makes the first item with data value current; appends (text, value) when there is none.
    static void selectComboValue(FluentQt::ComboBox *combo, int value, const QString &text);

protected:
    void handleOperationFrame(int commandNumber, const HartFrame &frame, bool readBack) override;

private:
    QWidget *addParameterRow(const QString &labelText, QWidget *field, QAbstractButton *button, QWidget *parent);
    QWidget *createMeasurementCard(QWidget *parent);
    QWidget *createRangeCard(QWidget *parent);
    QWidget *createIdentityCard(QWidget *parent);
    QWidget *createBurstCard(QWidget *parent);

    void writeUnit();
    void writeRange();
    void writeDamping();
    void writeTransferFunction();
    void writeMessage();
    void writeTagDescriptorDate();
    void writeFinalAssembly();
    void writePollingAddress();
    void writeBurstCommand();
    void setBurstMode(bool on);
    // HART 5/6 devices take the one-byte forms of commands 108 and 109.
    bool usesCompatibleBurstForm() const;

    void decodeResponse(const HartFrame &frame);
    void decodePayload(int command, const QByteArray &payload);

    FluentQt::LineEdit *sensorUpperLimitEdit = nullptr;
    FluentQt::LineEdit *sensorLowerLimitEdit = nullptr;
    FluentQt::LineEdit *minimumSpanEdit = nullptr;
    FluentQt::CaptionLabel *sensorInfoLabel = nullptr;
    FluentQt::ComboBox *unitCombo = nullptr;
    FluentQt::LineEdit *rangeUpperEdit = nullptr;
    FluentQt::LineEdit *rangeLowerEdit = nullptr;
    FluentQt::LineEdit *dampingEdit = nullptr;
    FluentQt::ComboBox *transferFunctionCombo = nullptr;
    FluentQt::CaptionLabel *rangeInfoLabel = nullptr;
    FluentQt::CaptionLabel *identityLabel = nullptr;
    FluentQt::LineEdit *messageEdit = nullptr;
    FluentQt::LineEdit *tagEdit = nullptr;
    FluentQt::LineEdit *descriptorEdit = nullptr;
    FluentQt::LineEdit *dateEdit = nullptr;
    FluentQt::LineEdit *sensorSerialEdit = nullptr;
    FluentQt::LineEdit *finalAssemblyEdit = nullptr;
    FluentQt::ComboBox *pollingAddressCombo = nullptr;
    FluentQt::ComboBox *loopCurrentModeCombo = nullptr;
    FluentQt::ComboBox *burstCommandCombo = nullptr;
    FluentQt::InfoBadge *burstStateBadge = nullptr;
};
