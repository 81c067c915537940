// The host's network interfaces as the device list sees them: name,
// hardware address and address entries. The list groups GigE cameras by
// these records; where they come from can be replaced (tests describe
// interfaces that the machine does not have).
#ifndef QHOSTINTERFACES_H
#define QHOSTINTERFACES_H

#include <QList>
#include <QNetworkAddressEntry>
#include <QString>

#include <functional>

struct _Struct_Host_Interface {
    QString strName;                      // human-readable interface name
    QString strMac;                       // hardware address, as Qt gives it
    QList<QNetworkAddressEntry> entries;  // every address entry, in order
    QString strGateway;                   // default gateway through it, or empty
};

class QHostInterfaces
{
public:
    using Source = std::function<QList<_Struct_Host_Interface>()>;

    // The interfaces in the order the source gives them; by default those
    // of QNetworkInterface::allInterfaces().
    static QList<_Struct_Host_Interface> All();
    // Replaces the source; an empty function restores the system's.
    // GUI thread only.
    static void SetSource(Source source);

    // An entry that names a host network: IPv4 and not 127.0.0.1 (other
    // loopback addresses count).
    static bool IsCountedEntry(const QNetworkAddressEntry& entry);
    static bool HasCountedEntry(const _Struct_Host_Interface& iface);
};

#endif
