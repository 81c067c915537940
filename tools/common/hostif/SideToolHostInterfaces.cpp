/*
 * Collects the host's IPv4 addresses with their netmasks from Qt's interface list, and uses such a
 * list to decide whether a device shares a host address's subnet.
 */
#include "SideToolHostInterfaces.h"

#include <QHostAddress>
#include <QNetworkInterface>

QVector<HostInterfaceAddress> HostInterfaceAddresses()
{
    QVector<HostInterfaceAddress> addresses;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : interfaces) {
        const QList<QNetworkAddressEntry> entries = iface.addressEntries();
        for (const QNetworkAddressEntry& entry : entries) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol || entry.broadcast().isNull())
                continue;
            HostInterfaceAddress address;
            address.nIPAddr = entry.ip().toIPv4Address();
            if ((address.nIPAddr >> 24) == 127)
                continue;
            address.nNetmask = entry.netmask().toIPv4Address();
            addresses.append(address);
        }
    }
    return addresses;
}

bool IsInHostSubnet(const QVector<HostInterfaceAddress>& hosts, unsigned int nHost, unsigned int nDevice)
{
    unsigned int nMask = 0xFFFFFF00u;
    for (const HostInterfaceAddress& host : hosts) {
        if (host.nIPAddr == nHost)
            nMask = host.nNetmask;
    }
    return ((nHost ^ nDevice) & nMask) == 0;
}
