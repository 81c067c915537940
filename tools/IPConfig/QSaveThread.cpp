/*
 * Writes the edited settings of one camera on a worker thread. SetThreadInfo takes copies of the
 * old and the new device; run then forces the new address, reopens the camera there, loads its
 * GenICam description into a node map and writes persistent address, configuration type and user
 * ID through it, with a reset when the type changed. The order matters: the node map needs an
 * opened device, and the reset must follow the writes. Outcomes reach the window as signals, and
 * run ends through ExitThread on every path.
 */
#include "QSaveThread.h"

#include "QAddressCheck.h"
#include "QDeviceManager.h"

#include <GenApi/GenApi.h>
#include <GenICam.h>

#include <QDebug>
#include <QObject>

#include <cstring>
#include <new>

using namespace GenApi_3_0;
using namespace GenICam_3_0;

namespace {
constexpr unsigned int kXmlBufSize = 0x300000;
}

QSaveThread::QSaveThread()
{
    std::memset(m_chErrorInfo, 0, sizeof(m_chErrorInfo));
    // Allocated once and reused by later runs. A failed allocation leaves null, which LoadXMLFile
    // checks before it opens the device.
    m_pchXMLBuf = new (std::nothrow) unsigned char[kXmlBufSize];
}

QSaveThread::~QSaveThread()
{
    // The worker uses the node map, the handle and the XML buffer, so it must have ended before
    // they are released. quit has no event loop to stop here; wait does the work.
    quit();
    wait();
    ReleaseThread();
    delete[] m_pchXMLBuf;
    m_pchXMLBuf = nullptr;
}

void QSaveThread::SetThreadInfo(QDeviceManager* pDeviceManager, const QDevice& curDevice,
                                const QDevice& modifiedDevice)
{
    // A running worker reads these members without a lock, so a call during a run is ignored and
    // the job stays as it was.
    if (!pDeviceManager || isRunning())
        return;
    m_pDeviceManager = pDeviceManager;
    m_CurDevice = curDevice;
    m_ModifiedDevice = modifiedDevice;
}

void QSaveThread::run()
{
    // Nothing has been changed on the camera up to here, so the run ends without asking for a
    // refresh.
    if (!CreateDevice()) {
        ExitThread();
        return;
    }
    if (m_bRunning) {
        ReleaseThread();
        ExitThread();
        return;
    }
    m_bRunning = true;

    if (!SetIPAddr()) {
        ReleaseThread();
        ExitThread();
        return;
    }

    // The camera now answers at its new address: address it there through
    // the worker's own copy of the record (the SDK's list is not written).
    unsigned int nNewIp = 0;
    // Cannot fail here: SetIPAddr has just replaced this text by its canonical form.
    QAddressCheck::QStringToDword(m_ModifiedDevice.m_strIPAddr, nNewIp);
    m_CurDevice.SetCurrentIp(nNewIp);
    // The old handle was created from the record with the old address; CreateDevice below passes
    // the updated record.
    m_hDevHandle.Destroy();

    if (!CreateDevice()) {
        qDebug() << "!CreateDevice";
        ReleaseThread();
        ExitThread();
        return;
    }
    if (!LoadXMLFile()) {
        qDebug() << "!LoadXMLFile";
        // The address has already been forced by now, so the refresh is requested although the
        // remaining settings were not written.
        ReleaseThread();
        QThread::msleep(1000);
        emit SigRefresh();
        ExitThread();
        return;
    }

    // A forced address lasts until the next start only: a static camera
    // comes back at its persistent address, so that must hold the new one
    // before the reset that applies the type.
    const bool bPersistentOk = !NeedsPersistentAddress() || SetPersistentAddress();
    // If the persistent address could not be written, neither the type change nor the reset
    // happens. SetDeviceIPType is also false when the type is unchanged: a static camera that just
    // gets a new address has it stored persistently, keeps running at the forced one and is not
    // reset.
    if (bPersistentOk && SetDeviceIPType()) {
        // Written before the reset, while the node map can still reach the camera.
        SetUserID();
        emit SigShowMsg(QObject::tr("Information"),
                        QObject::tr("Modified. The device will reboot automatically."));
        RestartDevice();
    } else {
        SetUserID();
    }

    // The handle goes before the refresh is requested, because the state of a scanned camera comes
    // from a test for exclusive access, which this worker's own connection would affect.
    ReleaseThread();
    QThread::msleep(1000);
    emit SigRefresh();
    ExitThread();
}

bool QSaveThread::CreateDevice()
{
    const JA_CC_DEVICE_INFO* pInfo = m_CurDevice.GetDeviceInfo();
    if (!pInfo)
        return false;
    return m_hDevHandle.Create(*pInfo);
}

void QSaveThread::ReleaseThread()
{
    // The node map reads through the handle's port: it goes first.
    delete m_pNodeMap;
    // Cleared so that a second call, such as the destructor's after a finished run, does not
    // delete it again.
    m_pNodeMap = nullptr;
    m_hDevHandle.Destroy();
}

void QSaveThread::ExitThread()
{
    m_bRunning = false;
    emit SigEndThread();
}

bool QSaveThread::CheckIpChanged() const
{
    // A plain text comparison, so both sides must be canonical. The current text comes from
    // DottedQuad, and SetIPAddr rewrites the modified one before it calls this.
    return m_CurDevice.m_strIPAddr != m_ModifiedDevice.m_strIPAddr;
}

bool QSaveThread::CheckIPTypeChanged() const
{
    return m_CurDevice.m_strIPConfig != m_ModifiedDevice.m_strIPConfig;
}

bool QSaveThread::CheckIpUsed()
{
    if (!m_pDeviceManager)
        return false;
    QVector<QDevice> vecDevices;
    m_pDeviceManager->GetAllDevices(vecDevices);
    for (const QDevice& device : vecDevices) {
        // The list also holds the camera being edited, under its old address. That does not count
        // as a conflict, because SetIPAddr asks only after the address has changed. Without a
        // match the ping still has to confirm that the address is free.
        if (device.m_strIPAddr == m_ModifiedDevice.m_strIPAddr)
            return true;
    }
    return false;
}

bool QSaveThread::SetIPAddr()
{
    // Every comparison, the ping and the forced value use one canonical
    // form, so "192.168.001.010" cannot pass as a change from 192.168.1.10
    // nor slip past the in-use check.
    const QString strIp = QAddressCheck::Canonical(m_ModifiedDevice.m_strIPAddr);
    const QString strMask = QAddressCheck::Canonical(m_ModifiedDevice.m_strSubnetMask);
    const QString strGateway = QAddressCheck::Canonical(m_ModifiedDevice.m_strGateway);
    // Canonical gives an empty text for anything that is no dotted quad, so an unreadable field
    // stops the run before the camera is touched.
    if (strIp.isEmpty() || strMask.isEmpty() || strGateway.isEmpty())
        return false;
    m_ModifiedDevice.m_strIPAddr = strIp;
    m_ModifiedDevice.m_strSubnetMask = strMask;
    m_ModifiedDevice.m_strGateway = strGateway;

    const bool bIpChanged = CheckIpChanged();
    // With an unchanged address the camera itself would answer the ping, so the check is skipped.
    // A listed camera with the new address counts as an answer without any ping.
    if (bIpChanged) {
        // Only ping's "no answer" frees an address that no listed camera has.
        const QPingProbe::Status ePing = CheckIpUsed() ? QPingProbe::Answered : QAddressCheck::PingIPAddr(strIp);
        if (ePing == QPingProbe::Failed) {
            emit SigShowMsg(QObject::tr("Error"),
                            QObject::tr("The IP address could not be checked: the ping program failed."));
            return false;
        }
        if (ePing == QPingProbe::Answered) {
            emit SigShowMsg(QObject::tr("Information"),
                            QObject::tr("The IP address has been used by other devices."));
            return false;
        }
    }

    unsigned int nIp = 0, nMask = 0, nGateway = 0;
    if (!QAddressCheck::QStringToDword(strIp, nIp) || !QAddressCheck::QStringToDword(strMask, nMask) ||
        !QAddressCheck::QStringToDword(strGateway, nGateway))
        return false;

    // Called even when the address is the same, so a change of mask or gateway alone reaches the
    // camera too.
    if (JA_GIGE_ForceIpEx(m_hDevHandle.Get(), nIp, nMask, nGateway) == JA_OK)
        return true;
    emit SigShowMsg(QObject::tr("Error"),
                    bIpChanged
                        ? QObject::tr("Failed to modify the IP address.The camera may be in use at present.")
                        : QObject::tr("Failed to modify."));
    return false;
}

bool QSaveThread::LoadXMLFile()
{
    if (!m_pchXMLBuf) {
        qDebug() << "NULL == m_pchXMLBuf";
        return false;
    }
    // The description is read from the camera through this handle, so the device has to be open
    // first. The exclusive access is also needed for the later writes.
    const int nRet = JA_CC_OpenDevice(m_hDevHandle.Get(), JA_ACCESS_Exclusive, 0);
    if (nRet != JA_OK) {
        qDebug() << "open device fail" << Qt::hex << static_cast<unsigned int>(nRet);
        return false;
    }
    std::memset(m_pchXMLBuf, 0, kXmlBufSize);
    unsigned int nLength = 0;
    // The factory below reads nLength bytes from the buffer, so a length beyond its size is
    // refused even if the call succeeded.
    if (JA_XML_GetGenICamXML(m_hDevHandle.Get(), m_pchXMLBuf, kXmlBufSize, &nLength) != JA_OK ||
        nLength > kXmlBufSize) {
        qDebug() << "JA_XML_GetGenICamXML";
        return false;
    }
    void* pPort = JA_CC_GetTlProxy(m_hDevHandle.Get());
    if (!pPort) {
        qDebug() << "JA_CC_GetTlProxy";
        return false;
    }
    try {
        // Stored in the member at once: if a later step throws, ReleaseThread still deletes it.
        // The pointer is null before this, since each earlier run released its node map.
        m_pNodeMap = new CNodeMapRef("Device");
        CNodeMapFactory factory(ContentType_Auto, m_pchXMLBuf, nLength, CacheUsage_Automatic);
        m_pNodeMap->_Attach(factory.CreateNodeMap("Device"));
        // _Attach supplies the nodes, and _Connect joins them to the camera's port. Until then a
        // node has no way to read or write a register.
        m_pNodeMap->_Connect(static_cast<IPort*>(pPort), "Device");
    } catch (...) {
        qDebug() << "catch";
        return false;
    }
    return true;
}

void QSaveThread::SetErrorInfo(const QString& strText)
{
    const QByteArray bytes = strText.toUtf8();
    // One byte is held back for the terminator, so a long text is cut and m_chErrorInfo remains a
    // valid C string.
    const size_t n = qMin<size_t>(static_cast<size_t>(bytes.size()), sizeof(m_chErrorInfo) - 1);
    std::memcpy(m_chErrorInfo, bytes.constData(), n);
    m_chErrorInfo[n] = '\0';
}

bool QSaveThread::SetBooleanNodePropertyValue(const char* pchNodeName, int nValue)
{
    if (!pchNodeName || !m_pNodeMap)
        return false;
    try {
        CBooleanPtr pNode = m_pNodeMap->_GetNode(pchNodeName);
        // The pointer is invalid when the camera has no node of this name or the node is not a
        // boolean.
        if (!pNode.IsValid())
            return false;
        pNode->SetValue(nValue != 0, true);
        return true;
    } catch (const GenericException& e) {
        // The text is stored without a message; SetDeviceIPType shows a single one for its one or
        // two writes.
        SetErrorInfo(QString::asprintf("what:%s SourceFileName:%s", e.what(), e.GetSourceFileName()));
    } catch (int nCode) {
        SetErrorInfo(QString::asprintf("Error code:0x%x", static_cast<unsigned int>(nCode)));
    } catch (...) {
        SetErrorInfo(QStringLiteral("Unknow error."));
    }
    return false;
}

bool QSaveThread::SetStaticIPEnabled(bool bEnable)
{
    return SetBooleanNodePropertyValue("GevCurrentIPConfigurationPersistentIP", bEnable ? 1 : 0);
}

bool QSaveThread::SetDHCPEnabled(bool bEnable)
{
    return SetBooleanNodePropertyValue("GevCurrentIPConfigurationDHCP", bEnable ? 1 : 0);
}

bool QSaveThread::SetDeviceIPType()
{
    // False stands for "nothing to change" as well as for a failed write. Both mean no reset for
    // run, but just the failure shows a message.
    if (!CheckIPTypeChanged()) {
        qDebug() << "CheckIPTypeChanged false";
        return false;
    }
    const QString& strType = m_ModifiedDevice.m_strIPConfig;
    bool bOk = true;
    // The types are compared as translated texts, the same ones that InitDeviceInfo puts into
    // m_strIPConfig. Both sides must come from the same language setting.
    if (strType == QObject::tr("Static IP")) {
        // The DHCP switch is left alone: in GigE Vision the persistent address is tried before
        // DHCP.
        bOk = SetStaticIPEnabled(true);
    } else if (strType == QObject::tr("DHCP")) {
        // Both results are collected before they are combined, so the second switch is written
        // even if the first write failed.
        const bool b1 = SetStaticIPEnabled(false);
        const bool b2 = SetDHCPEnabled(true);
        bOk = b1 && b2;
    } else if (strType == QObject::tr("LLA")) {
        const bool b1 = SetStaticIPEnabled(false);
        // With both switches off, link-local addressing is what remains; it has no switch of its
        // own here.
        const bool b2 = SetDHCPEnabled(false);
        bOk = b1 && b2;
    }
    if (bOk)
        return true;
    emit SigShowMsg(QObject::tr("Information"), QObject::tr("Failed to change the IP configuration type."));
    return false;
}

bool QSaveThread::NeedsPersistentAddress() const
{
    if (m_ModifiedDevice.m_strIPConfig != QObject::tr("Static IP"))
        return false;
    // Compared as addresses: "192.168.010.021" is no change of 192.168.10.21.
    const auto changed = [](const QString& a, const QString& b) {
        return QAddressCheck::Canonical(a) != QAddressCheck::Canonical(b);
    };
    // m_CurDevice still has its old texts at this point, because run updated only the number in
    // its record. Rewriting m_strIPAddr there would hide the change and skip the persistent write.
    return changed(m_CurDevice.m_strIPAddr, m_ModifiedDevice.m_strIPAddr) ||
           changed(m_CurDevice.m_strSubnetMask, m_ModifiedDevice.m_strSubnetMask) ||
           changed(m_CurDevice.m_strGateway, m_ModifiedDevice.m_strGateway);
}

bool QSaveThread::SetPersistentAddress()
{
    unsigned int nIp = 0, nMask = 0, nGateway = 0;
    if (!QAddressCheck::QStringToDword(m_ModifiedDevice.m_strIPAddr, nIp) ||
        !QAddressCheck::QStringToDword(m_ModifiedDevice.m_strSubnetMask, nMask) ||
        !QAddressCheck::QStringToDword(m_ModifiedDevice.m_strGateway, nGateway))
        return false;
    return SetIntegerNodePropertyValue("GevPersistentIPAddress", nIp, "IPAddress") &&
           SetIntegerNodePropertyValue("GevPersistentSubnetMask", nMask, "SubMask") &&
           SetIntegerNodePropertyValue("GevPersistentDefaultGateway", nGateway, "Gateway");
}

bool QSaveThread::SetIntegerNodePropertyValue(const char* pchNodeName, int64_t nValue, const char* pchWhat)
{
    if (!pchNodeName || !m_pNodeMap)
        return false;
    // Unlike the boolean setter, this one reports its failures itself, with pchWhat naming the
    // field, so its callers add no message.
    try {
        CIntegerPtr pNode = m_pNodeMap->_GetNode(pchNodeName);
        if (!pNode.IsValid()) {
            SetErrorInfo(QString::asprintf("Set %s Error: code 0x%x", pchWhat, 0u));
            emit SigShowMsg(QObject::tr("Error"), QString::fromUtf8(m_chErrorInfo));
            return false;
        }
        pNode->SetValue(nValue, true);
        return true;
    } catch (const GenericException& e) {
        SetErrorInfo(QString::asprintf("Set %s Error: what:%s SourceFileName:%s", pchWhat, e.what(),
                                       e.GetSourceFileName()));
    } catch (...) {
        SetErrorInfo(QString::asprintf("Set %s Error: code 0x%x", pchWhat, 0u));
    }
    emit SigShowMsg(QObject::tr("Error"), QString::fromUtf8(m_chErrorInfo));
    return false;
}

bool QSaveThread::SetUserID()
{
    if (!m_pNodeMap)
        return false;
    // An unchanged name is not written. This returns false like a failure, and run ignores the
    // result in either case.
    if (m_CurDevice.m_strUserID == m_ModifiedDevice.m_strUserID)
        return false;
    try {
        // Accessed as a register, so the whole fixed-width field is written in one go.
        CRegisterPtr pReg = m_pNodeMap->_GetNode("DeviceUserID");
        if (!pReg.IsValid()) {
            SetErrorInfo(QString::asprintf("Set UserID Error: code 0x%x", 0u));
            emit SigShowMsg(QObject::tr("Error"), QString::fromUtf8(m_chErrorInfo));
            return false;
        }
        const int64_t nLength = pReg->GetLength();
        // Bounds the length reported by the camera before it sizes a buffer and is narrowed to
        // int.
        if (nLength <= 0 || nLength > 4096) {
            SetErrorInfo(QString::asprintf("Set UserID Error: code 0x%x", 0u));
            emit SigShowMsg(QObject::tr("Error"), QString::fromUtf8(m_chErrorInfo));
            return false;
        }
        // Device names are UTF-8 (that is how every record decodes them).
        // Cut at a character boundary so the camera never holds half a
        // character.
        QByteArray bytes = m_ModifiedDevice.m_strUserID.toUtf8();
        if (bytes.size() > nLength) {
            int nCut = static_cast<int>(nLength);
            // Bytes of the form 10xxxxxx continue a character. With a 16-byte field, 14 ASCII
            // letters and a three-byte character make 17 bytes: the cut moves from 16 back to 14
            // and drops that character whole. Reading at nCut is valid because the text is longer
            // than the field.
            while (nCut > 0 && (static_cast<unsigned char>(bytes.at(nCut)) & 0xC0) == 0x80)
                --nCut;
            bytes.truncate(nCut);
        }
        // Zero padding wipes the rest of a longer old name. A name that fills the field has no
        // NUL, which FieldText allows for when it reads the name back.
        QByteArray buffer(static_cast<int>(nLength), '\0');
        std::memcpy(buffer.data(), bytes.constData(), static_cast<size_t>(bytes.size()));
        pReg->Set(reinterpret_cast<const uint8_t*>(buffer.constData()), nLength, true);
        return true;
    } catch (const GenericException& e) {
        SetErrorInfo(QString::asprintf("Set UserID Error: what:%s SourceFileName:%s", e.what(),
                                       e.GetSourceFileName()));
        emit SigShowMsg(QObject::tr("Error"), QString::fromUtf8(m_chErrorInfo));
    } catch (...) {
    }
    return false;
}

bool QSaveThread::RestartDevice()
{
    if (!m_pNodeMap)
        return false;
    try {
        CCommandPtr pCmd = m_pNodeMap->_GetNode("DeviceReset");
        if (!pCmd.IsValid()) {
            SetErrorInfo(QString::asprintf("Restart Device Error: code 0x%x", 0u));
            emit SigShowMsg(QObject::tr("Error"), QString::fromUtf8(m_chErrorInfo));
            return false;
        }
        // Has to be the last access in a run: the reset interrupts the connection that the node
        // map uses.
        pCmd->Execute(true);
        return true;
    } catch (const GenericException& e) {
        SetErrorInfo(QString::asprintf("Restart Device Error: what:%s SourceFileName:%s", e.what(),
                                       e.GetSourceFileName()));
        emit SigShowMsg(QObject::tr("Error"), QString::fromUtf8(m_chErrorInfo));
    } catch (...) {
    }
    return false;
}
