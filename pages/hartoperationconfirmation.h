#pragma once

#include "hart/hartcommandriskassessment.h"
#include "hart/hartonlinedeviceidentity.h"
#include "pages/hartoperationrequest.h"

#include <QString>

class QWidget;

// Asks the user before a command that changes the device is sent; true when it may go out.
// Read-only commands pass without a dialog; writes need a command 0 identity.
bool confirmHartOperation(QWidget *parent, const HartCommandRiskAssessment &assessment,
                          const HartOperationRequest &request);

// The confirmation text, one line per item joined by "\n".
QString describeHartOperation(const HartCommandRiskAssessment &assessment, const HartOperationRequest &request);

// The widget-library confirmation box; true when the confirm button closed it.
bool confirmOperationDialog(QWidget *parent, const QString &title, const QString &text);

// The code the user types to confirm a high-risk command: label and device id.
QString hartConfirmationCode(const QString &label, const HartOnlineDeviceIdentity &identity);
