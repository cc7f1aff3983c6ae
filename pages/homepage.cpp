#include "pages/homepage.h"

#include "pages/hartoperationcontroller.h"

bool frameAddressMatchesProfile(const HartFrame &, const HartDeviceProfile &)
{
    return false;
}

HomePage::HomePage(QWidget *parent)
    : QWidget(parent)
    , service(&serialController)
{
}

HomePage::~HomePage() = default;

HartOnlineDeviceIdentity HomePage::onlineDeviceIdentity() const
{
    return onlineIdentity;
}

bool HomePage::transmitRequest(unsigned int, const QByteArray &, const QString &, QByteArray *, QString *,
                               quint64 *, int, quint64)
{
    return false;
}

bool HomePage::cancelTransaction(quint64 transactionId, const QString &reason)
{
    return service.cancelTransaction(transactionId, reason);
}

quint64 HomePage::beginExclusiveOperation(const QString &owner, QString *error)
{
    return service.acquireExclusiveLease(owner, error);
}

bool HomePage::endExclusiveOperation(quint64 leaseId)
{
    return service.releaseExclusiveLease(leaseId);
}

HartTransport *HomePage::transport() const
{
    return const_cast<SerialController *>(&serialController);
}

HartDeviceProfile HomePage::deviceProfile() const
{
    return profile;
}

void HomePage::setPollingAddress(int) {}

void HomePage::showStatus(const QString &) {}

#include "moc_homepage.cpp"
