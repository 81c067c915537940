// The host's IPv4 interface addresses a side program looks for cameras
// behind: every IPv4 address that has a broadcast address, loopback left
// out, in the order the system lists its interfaces.
#pragma once

#include <QVector>

// One IPv4 interface of the host, host byte order (first octet on top).
struct HostInterfaceAddress {
    unsigned int nIPAddr = 0;
    unsigned int nNetmask = 0;
};

// The names each program's device record has always given it.
using _HOST_IP_INFO = HostInterfaceAddress; // firmware update tool
using _NETWORK_INFO = HostInterfaceAddress; // IP configuration tool

// The addresses as the system lists them now.
QVector<HostInterfaceAddress> HostInterfaceAddresses();

// Whether a device at nDevice, found through the host address nHost, is in
// that address's subnet: the netmask listed for nHost, or /24 when nHost is
// not listed.
bool IsInHostSubnet(const QVector<HostInterfaceAddress>& hosts, unsigned int nHost, unsigned int nDevice);
