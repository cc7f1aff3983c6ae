#include "pages/hartoperationconfirmation.h"

bool confirmHartOperation(QWidget *, const HartCommandRiskAssessment &, const HartOperationRequest &)
{
    return false;
}

QString describeHartOperation(const HartCommandRiskAssessment &, const HartOperationRequest &)
{
    return {};
}

bool confirmOperationDialog(QWidget *, const QString &, const QString &)
{
    return false;
}

QString hartConfirmationCode(const QString &, const HartOnlineDeviceIdentity &)
{
    return {};
}
