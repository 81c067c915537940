/*
 * Supplies the host's network interfaces as plain records and decides which of their addresses
 * count. All() asks the replaceable source if one is set, and otherwise joins Qt's interface list
 * with the default gateways read from the kernel's routing table. The source is one shared static
 * without a lock.
 */
#include "QHostInterfaces.h"

#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QtEndian>

namespace {

QHostInterfaces::Source& CurrentSource()
{
    static QHostInterfaces::Source source;
    return source;
}

// Default gateways by interface name, from the kernel's IPv4 routing table:
// lines "Iface Destination Gateway Flags ..." with the addresses as the raw
// network-order words in hexadecimal.
QHash<QString, QString> DefaultGateways()
{
    QHash<QString, QString> gateways;
    QFile file(QStringLiteral("/proc/net/route"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return gateways;
    file.readLine();
    const int nRtfGateway = 0x2;
    while (!file.atEnd()) {
        // simplified() turns each run of tabs and spaces into one space, so the split yields clean
        // columns.
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        if (fields.size() < 4)
            continue;
        bool bDest = false, bGate = false, bFlags = false;
        const quint32 nDest = fields.at(1).toUInt(&bDest, 16);
        const quint32 nGate = fields.at(2).toUInt(&bGate, 16);
        const int nFlags = fields.at(3).toInt(&bFlags, 16);
        // A default route has destination 0 and the gateway flag set; other routes are skipped.
        if (!bDest || !bGate || !bFlags || nDest != 0 || !(nFlags & nRtfGateway))
            continue;
        const QString strName = QString::fromLocal8Bit(fields.at(0));
        // The first default route of an interface wins. On a little-endian host the field 0101A8C0
        // lies in memory as C0 A8 01 01, which qFromBigEndian turns into 192.168.1.1.
        if (!gateways.contains(strName))
            gateways.insert(strName, QHostAddress(qFromBigEndian(nGate)).toString());
    }
    return gateways;
}

QList<_Struct_Host_Interface> SystemInterfaces()
{
    const QHash<QString, QString> gateways = DefaultGateways();
    QList<_Struct_Host_Interface> result;
    const QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : all) {
        _Struct_Host_Interface record;
        record.strName = iface.humanReadableName();
        record.strMac = iface.hardwareAddress();
        record.entries = iface.addressEntries();
        // The lookup uses the system name, as the routing table does, not the readable name stored
        // above. An interface without a default route gets an empty string.
        record.strGateway = gateways.value(iface.name());
        result.append(record);
    }
    return result;
}

} // namespace

QList<_Struct_Host_Interface> QHostInterfaces::All()
{
    const Source& source = CurrentSource();
    return source ? source() : SystemInterfaces();
}

void QHostInterfaces::SetSource(Source source)
{
    CurrentSource() = std::move(source);
}

bool QHostInterfaces::IsCountedEntry(const QNetworkAddressEntry& entry)
{
    const QHostAddress address = entry.ip();
    return address.protocol() == QAbstractSocket::IPv4Protocol && address != QHostAddress(QHostAddress::LocalHost);
}

bool QHostInterfaces::HasCountedEntry(const _Struct_Host_Interface& iface)
{
    for (const QNetworkAddressEntry& entry : iface.entries) {
        if (IsCountedEntry(entry))
            return true;
    }
    return false;
}
