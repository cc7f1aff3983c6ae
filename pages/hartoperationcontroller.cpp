#include "pages/hartoperationcontroller.h"

#include "pages/homepage.h"

HartOperationController::HartOperationController(HomePage *session, QWidget *dialogParent, QObject *parent)
    : QObject(parent)
    , session(session)
    , dialogParent(dialogParent)
{
}

HartOperationController::~HartOperationController() = default;

quint64 HartOperationController::submit(const HartCommandDefinition &, const QList<HartCommandDefinition> &,
                                        const QByteArray &, const QString &, const QString &, QString *error,
                                        bool)
{
    if (error)
        error->clear();
    return 0;
}

bool HartOperationController::hasPendingOperation() const
{
    return !pendingOperations.isEmpty();
}

void HartOperationController::cancelAll(const QString &) {}

bool checkOperationAck(const HartFrame &, int, QString *)
{
    return false;
}

#include "moc_hartoperationcontroller.cpp"
