#include "SideToolHostInterfaces.h"

#include <QHostAddress>
#include <QNetworkInterface>

void ForEachHostInterfaceAddress(const std::function<void(unsigned int, unsigned int)>& pAddress)
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : interfaces) {
        const QList<QNetworkAddressEntry> entries = iface.addressEntries();
        for (const QNetworkAddressEntry& entry : entries) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol || entry.broadcast().isNull())
                continue;
            const unsigned int nIPAddr = entry.ip().toIPv4Address();
            if ((nIPAddr >> 24) == 127)
                continue;
            pAddress(nIPAddr, entry.netmask().toIPv4Address());
        }
    }
}
