// The host's IPv4 interface addresses a side program looks for cameras
// behind: every IPv4 address that has a broadcast address, loopback left
// out, in the order the system lists its interfaces. Host byte order
// (first octet on top).
#pragma once

#include <QVector>

#include <functional>

// Calls pAddress(address, netmask) for each such address.
void ForEachHostInterfaceAddress(const std::function<void(unsigned int, unsigned int)>& pAddress);

// The addresses as a program's own record type (fields nIPAddr, nNetmask).
template <class Info>
QVector<Info> HostInterfaceAddresses()
{
    QVector<Info> addresses;
    ForEachHostInterfaceAddress([&addresses](unsigned int nIPAddr, unsigned int nNetmask) {
        Info info;
        info.nIPAddr = nIPAddr;
        info.nNetmask = nNetmask;
        addresses.append(info);
    });
    return addresses;
}

// Whether a device at nDevice, found through the host address nHost, is in
// that address's subnet: the netmask listed for nHost, or /24 when nHost is
// not listed.
template <class Info>
bool IsInHostSubnet(const QVector<Info>& hosts, unsigned int nHost, unsigned int nDevice)
{
    unsigned int nMask = 0xFFFFFF00u;
    for (const Info& host : hosts) {
        if (host.nIPAddr == nHost)
            nMask = host.nNetmask;
    }
    return ((nHost ^ nDevice) & nMask) == 0;
}
