/*
 * Out-of-line constructor and destructor of the abstract transport.
 */
#include "hart/harttransport.h"

HartTransport::HartTransport(QObject *parent)
    : QObject(parent)
{
}

HartTransport::~HartTransport() = default;

#include "moc_harttransport.cpp"
