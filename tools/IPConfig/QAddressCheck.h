#pragma once

#include "QPingProbe.h"

#include <QString>

// Address texts of the IP configurator: the main window's strict checks, the
// modify dialog's lenient ones, the one canonical dotted quad that every
// comparison, ping and forced IP uses, and the ping check.
class QAddressCheck
{
public:
    // Main window. Four non-empty parts of ASCII digits, each at most 255
    // (leading zeros allowed); first part 1..223 and not 127 for an IP
    // address, 0..223 and not 127 for a gateway.
    static bool CheckIpAble(const QString& strIP);
    static bool CheckGatewayAble(const QString& strGateway);
    // A dotted quad read as an address is, whose ones are contiguous from
    // the top and leave room for hosts: 255.0.0.0 (/8) up to
    // 255.255.255.252 (/30).
    static bool CheckSubnetMask(const QString& strMask);

    // Modify dialog. As above, but an empty first, second or third part
    // reads as 0 (the fourth must not be empty). A mask follows the same
    // rule as in the main window, so that what one window saves the other
    // shows as valid.
    static bool CheckDlgIpAble(const QString& strIP);
    static bool CheckDlgGateway(const QString& strGateway);
    static bool CheckDlgSubnetMask(const QString& strMask);

    // The address as a host-order number, read leniently (see the dialog's
    // checks); false and nOut unchanged for anything else.
    static bool QStringToDword(const QString& strAddr, unsigned int& nOut);
    // "%d.%d.%d.%d" of a host-order number.
    static QString DwordToQString(unsigned int nAddr);
    // The canonical form of an address text: "192.168.001.010" and
    // "192.168.1.10" are the same address. Empty when the text is no address.
    static QString Canonical(const QString& strAddr);

    // One echo request to the address (QPingProbe), re-formatted as a
    // dotted quad first: Answered when something answered within a second,
    // NoAnswer when nothing did, Failed when ping could not tell (it did not
    // start or ended with a status other than 0 and 1) or the text is no
    // address; such an address is never taken as free. Runs for up to a few
    // seconds: call it on a worker thread.
    static QPingProbe::Status PingIPAddr(const QString& strAddr);
    // The ping program used by PingIPAddr ("ping" by default); tests point
    // it at a stub so that no foreign address is ever pinged.
    static void SetPingProgram(const QString& strProgram);

    // The prefix rule of both mask checks on a host-order number.
    static bool IsUsableMask(unsigned int nMask);

private:
    static bool ParseQuad(const QString& strAddr, bool bStrict, unsigned int& nOut);
};
