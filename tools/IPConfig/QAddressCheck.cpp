/*
 * Turns address texts into host-order numbers and judges them by number, so leading zeros make no
 * difference. ParseQuad is the one parser: the strict checks pass true, the dialog checks and
 * QStringToDword pass false, and the octet and mask rules then run on its result. Canonical goes
 * from text to number and back, and PingIPAddr hands that form to QPingProbe.
 */
#include "QAddressCheck.h"

#include <QStringList>

namespace {

// One part of a dotted quad: ASCII digits only, value 0..255. Non-ASCII
// digits, signs and blanks are refused (QString::toInt would take some).
bool ParsePart(const QString& strPart, unsigned int& nValue)
{
    if (strPart.isEmpty())
        return false;
    unsigned int n = 0;
    for (const QChar ch : strPart) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
        n = n * 10 + static_cast<unsigned int>(ch.unicode() - '0');
        // Tested after each digit, so n is at most 2559 when it gets here and a long run of digits
        // cannot overflow it.
        if (n > 255)
            return false;
    }
    nValue = n;
    return true;
}

bool FirstOctetOk(unsigned int nAddr, unsigned int nMin)
{
    const unsigned int a = nAddr >> 24;
    // 127 is loopback, and from 224 up lie multicast and reserved addresses.
    return a >= nMin && a <= 223 && a != 127;
}

} // namespace

bool QAddressCheck::ParseQuad(const QString& strAddr, bool bStrict, unsigned int& nOut)
{
    const QStringList parts = strAddr.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() != 4)
        return false;
    unsigned int nAddr = 0;
    for (int i = 0; i < 4; ++i) {
        unsigned int nPart = 0;
        const QString& strPart = parts.at(i);
        if (strPart.isEmpty() && !bStrict && i < 3)
            nPart = 0;
        else if (!ParsePart(strPart, nPart))
            return false;
        nAddr = (nAddr << 8) | nPart;
    }
    nOut = nAddr;
    return true;
}

bool QAddressCheck::CheckIpAble(const QString& strIP)
{
    unsigned int n = 0;
    return ParseQuad(strIP, true, n) && FirstOctetOk(n, 1);
}

bool QAddressCheck::CheckGatewayAble(const QString& strGateway)
{
    unsigned int n = 0;
    return ParseQuad(strGateway, true, n) && FirstOctetOk(n, 0);
}

bool QAddressCheck::IsUsableMask(unsigned int nMask)
{
    // Contiguous ones: the inverted mask plus one is a power of two.
    const unsigned int nInverted = ~nMask;
    if ((nInverted & (nInverted + 1u)) != 0)
        return false;
    return nMask >= 0xFF000000u && nMask <= 0xFFFFFFFCu;
}

bool QAddressCheck::CheckSubnetMask(const QString& strMask)
{
    unsigned int n = 0;
    return ParseQuad(strMask, true, n) && IsUsableMask(n);
}

bool QAddressCheck::CheckDlgIpAble(const QString& strIP)
{
    unsigned int n = 0;
    return ParseQuad(strIP, false, n) && FirstOctetOk(n, 1);
}

bool QAddressCheck::CheckDlgGateway(const QString& strGateway)
{
    unsigned int n = 0;
    return ParseQuad(strGateway, false, n) && FirstOctetOk(n, 0);
}

bool QAddressCheck::CheckDlgSubnetMask(const QString& strMask)
{
    unsigned int n = 0;
    return ParseQuad(strMask, false, n) && IsUsableMask(n);
}

bool QAddressCheck::QStringToDword(const QString& strAddr, unsigned int& nOut)
{
    return ParseQuad(strAddr, false, nOut);
}

QString QAddressCheck::DwordToQString(unsigned int nAddr)
{
    return QString::asprintf("%u.%u.%u.%u", (nAddr >> 24) & 0xFF, (nAddr >> 16) & 0xFF,
                             (nAddr >> 8) & 0xFF, nAddr & 0xFF);
}

QString QAddressCheck::Canonical(const QString& strAddr)
{
    unsigned int n = 0;
    if (!QStringToDword(strAddr, n))
        return QString();
    return DwordToQString(n);
}

void QAddressCheck::SetPingProgram(const QString& strProgram)
{
    QPingProbe::SetProgram(strProgram);
}

QPingProbe::Status QAddressCheck::PingIPAddr(const QString& strAddr)
{
    const QString strQuad = Canonical(strAddr);
    if (strQuad.isEmpty())
        return QPingProbe::Failed;
    return QPingProbe::Probe(strQuad);
}
