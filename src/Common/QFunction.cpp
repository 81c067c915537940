/*
 * Provides process-wide helpers around one lazily made object, whose signal carries log entries to
 * whoever is connected. Log() fetches that object through Instance() and passes the entry to
 * InsertMessageLog(), which emits SigShowMessage. The class operations need no object: they
 * translate SDK results to internal codes and texts through one table, count up camera ids, and
 * convert addresses, numbers and locale bytes. Dialogs go through a function pointer that has to
 * be installed first; until then ShowMessage() reports success without showing anything.
 */
#include "QFunction.h"

#include <QStringList>

#include <clocale>
#include <cstring>
#include <cwchar>
#include <limits>
#include <locale.h>
#include <new>

// Null until the first Instance() call and again after Release().
std::atomic<QFunction*> QFunction::ms_pSingleFunction{nullptr};
// Holds the last id handed out; 0 means none yet.
std::atomic<long long> QFunction::ms_lCameraIDIndex{0};
// A plain pointer without a lock, so it has to be set before other code can reach ShowMessage().
QFunction::MessageDialogHook QFunction::ms_pMessageDialogHook = nullptr;

namespace {

// Joins one internal code, the SDK result it stands for and its untranslated text. Lookups scan
// the table and take the first match, so both kinds of code have to stay unique, 0 in nSdkCode
// excepted.
struct ErrorRow
{
    int nCode;
    unsigned int nSdkCode; // 0: the client's own code
    const char* pText;
};

// Internal error codes, the SDK result each SDK band code stands for, and
// the text shown to the user (translated in the context "QFunction").
const ErrorRow kErrorTable[] = {
    {-105, 0x800000FFu, QT_TRANSLATE_NOOP("QFunction", "Unknown error. Failed to connect the camera.")},
    {-104, 0x80000204u, QT_TRANSLATE_NOOP("QFunction", "Failed to connect the camera. Network error.")},
    {-103, 0x80000203u, QT_TRANSLATE_NOOP("QFunction", "Failed to get the permission. The device is in use.")},
    {-102, 0x80000202u, QT_TRANSLATE_NOOP("QFunction", "The address is read only.")},
    {-101, 0x80000201u, QT_TRANSLATE_NOOP("QFunction", "Invalid address.")},
    {-100, 0x80000200u, QT_TRANSLATE_NOOP("QFunction", "Not supported.")},
    {-78, 0x80000108u, QT_TRANSLATE_NOOP("QFunction", "GenIcam: Transforming error.")},
    {-77, 0x80000107u, QT_TRANSLATE_NOOP("QFunction", "GenIcam: Timeout.")},
    {-76, 0x80000106u, QT_TRANSLATE_NOOP("QFunction", "GenIcam: Access permission error.")},
    {-75, 0x80000105u, QT_TRANSLATE_NOOP("QFunction", "GenIcam: Logical error.")},
    {-74, 0x80000104u, QT_TRANSLATE_NOOP("QFunction", "GenIcam: Running environment error.")},
    {-73, 0x80000103u, QT_TRANSLATE_NOOP("QFunction", "GenIcam: Attribute error.")},
    {-72, 0x80000102u, QT_TRANSLATE_NOOP("QFunction", "GenIcam: Parameter is out of range.")},
    {-71, 0x80000101u, QT_TRANSLATE_NOOP("QFunction", "GenIcam: Invalid parameter.")},
    {-70, 0x80000100u, QT_TRANSLATE_NOOP("QFunction", "GenIcam: General error.")},
    {-61, 0x80000221u, QT_TRANSLATE_NOOP("QFunction", "IP address conflicted. Please check whether there is camera with the same IP address in the subnet.")},
    {-60, 0x80000009u, QT_TRANSLATE_NOOP("QFunction", "Version error. Please ensure the driver version and SDK version match exactly.")},
    {-59, 0x80000205u, QT_TRANSLATE_NOOP("QFunction", "Packet error.")},
    {-58, 0x80000008u, QT_TRANSLATE_NOOP("QFunction", "Precondition error or the running environment has changed. Please ensure that the device is not in use.")},
    {-57, 0x80000007u, QT_TRANSLATE_NOOP("QFunction", "No data.")},
    {-56, 0x80000206u, QT_TRANSLATE_NOOP("QFunction", "Network error. Please modify the camera IP address with IP configurator to ensure the camera is reachable.")},
    {-55, 0x80000006u, QT_TRANSLATE_NOOP("QFunction", "Failed to get the resource..")},
    {-54, 0x80000004u, QT_TRANSLATE_NOOP("QFunction", "Incorrect parameters.")},
    {-53, 0x80000003u, QT_TRANSLATE_NOOP("QFunction", "Calling function error.")},
    {-52, 0x80000002u, QT_TRANSLATE_NOOP("QFunction", "Buffer is full.The resolution is not supported.")},
    {-51, 0x80000001u, QT_TRANSLATE_NOOP("QFunction", "Not supported.")},
    {-50, 0x80000000u, QT_TRANSLATE_NOOP("QFunction", "Incorrect or invalid handle.")},
    {-28, 0, QT_TRANSLATE_NOOP("QFunction", "No support image format.")},
    {-27, 0, QT_TRANSLATE_NOOP("QFunction", "No permission.")},
    {-26, 0, QT_TRANSLATE_NOOP("QFunction", "Invalid path.")},
    {-25, 0, QT_TRANSLATE_NOOP("QFunction", "File operation failed.Please make sure HDD is not full.")},
    {-24, 0, QT_TRANSLATE_NOOP("QFunction", "No frame data.")},
    {-23, 0, QT_TRANSLATE_NOOP("QFunction", "Please ensure that device is inserted in the USB 3.0 port of the PC.")},
    {-22, 0, QT_TRANSLATE_NOOP("QFunction", "The device is unreachable. Please modify its IP address with IP configurator.")},
    {-21, 0, QT_TRANSLATE_NOOP("QFunction", "Failed to create handle of stream media library.")},
    {-20, 0, QT_TRANSLATE_NOOP("QFunction", "Pixel format is not supported.")},
    {-19, 0, QT_TRANSLATE_NOOP("QFunction", "Saving picture failed.")},
    {-18, 0, QT_TRANSLATE_NOOP("QFunction", "Pixel format is not supported.")},
    {-17, 0, QT_TRANSLATE_NOOP("QFunction", "The live view is not enabled.")},
    {-16, 0, QT_TRANSLATE_NOOP("QFunction", "Opening XML file failed.")},
    {-15, 0, QT_TRANSLATE_NOOP("QFunction", "Failed to get the device information.")},
    {-14, 0, QT_TRANSLATE_NOOP("QFunction", "Failed to get the color.")},
    {-13, 0, QT_TRANSLATE_NOOP("QFunction", "Failed to display the image in the specified region of selected window.")},
    {-12, 0, QT_TRANSLATE_NOOP("QFunction", "Failed to generate node mapping.")},
    {-11, 0, QT_TRANSLATE_NOOP("QFunction", "Failed to get TL proxy.")},
    {-10, 0, QT_TRANSLATE_NOOP("QFunction", "Failed to stop capturing.")},
    {-9, 0, QT_TRANSLATE_NOOP("QFunction", "Failed to start capturing.")},
    {-8, 0, QT_TRANSLATE_NOOP("QFunction", "Failed to get the frame data.")},
    {-7, 0, QT_TRANSLATE_NOOP("QFunction", "Failed to get the XML file.")},
    {-6, 0, QT_TRANSLATE_NOOP("QFunction", "Failed to connect the camera.")},
    {-5, 0, QT_TRANSLATE_NOOP("QFunction", "Failed to create the device.")},
    {-4, 0, QT_TRANSLATE_NOOP("QFunction", "Null pointer return.")},
    {-3, 0, QT_TRANSLATE_NOOP("QFunction", "Startup thread failed.")},
    {-2, 0, QT_TRANSLATE_NOOP("QFunction", "Application memory failed.")},
    {-1, 0, QT_TRANSLATE_NOOP("QFunction", "Operation failed.")},
};

// Same wording as the row for -1, so one translation serves both.
const char* const kOperationFailed = QT_TRANSLATE_NOOP("QFunction", "Operation failed.");

// Largest byte count CharsToQString accepts.
const int kMaxCharsLimit = 0x800000;

// The environment's character-type locale, made once; each conversion
// installs it for its own thread only (uselocale), so no other thread sees a
// locale switch.
locale_t EnvironmentCtypeLocale()
{
    // A function-local static is initialised once even when several threads arrive together. The
    // locale is kept until the process ends because a thread may have it installed at any time.
    static const locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
        // newlocale fails when the environment names a locale that is not installed; "C" then
        // still allows plain ASCII text to be decoded.
        if (l == static_cast<locale_t>(0))
            l = newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
        return l;
    }();
    return loc;
}

} // namespace

// Without a parent, no QObject tree deletes the object; the published one lives until Release().
QFunction::QFunction()
    : QObject(nullptr)
{
}

QFunction::~QFunction() = default;

QFunction* QFunction::Instance()
{
    QFunction* p = ms_pSingleFunction.load();
    if (p)
        return p;
    // A failed allocation gives null instead of an exception, so callers have to test the result.
    p = new (std::nothrow) QFunction();
    QFunction* expected = nullptr;
    // If another thread has published its object meanwhile, the exchange fails and puts that
    // pointer into expected. The object made here is then dropped and both threads return the same
    // one.
    if (p && !ms_pSingleFunction.compare_exchange_strong(expected, p)) {
        delete p;
        return expected;
    }
    return p;
}

void QFunction::Release()
{
    // The pointer is cleared before the destructor runs, so a second Release() deletes null, which
    // does nothing.
    delete ms_pSingleFunction.exchange(nullptr);
}

void QFunction::SetMessageDialogHook(MessageDialogHook pHook)
{
    ms_pMessageDialogHook = pHook;
}

QFunction::MessageDialogHook QFunction::GetMessageDialogHook()
{
    return ms_pMessageDialogHook;
}

bool QFunction::ShowMessage(QWidget* pParent, QString strText, QString strDetails, QString strTitle, int nType)
{
    // With no dialog installed nothing can have deleted the parent, so the answer is true and the
    // caller may carry on.
    if (!ms_pMessageDialogHook)
        return true;
    return ms_pMessageDialogHook(pParent, strText, strDetails, strTitle, nType);
}

void QFunction::InsertMessageLog(_MESSAGE_LOG_LEVEL_ eLevel, QString strSource, QString strMsg)
{
    // The level travels as an int because a queued connection to another thread needs argument
    // types known to Qt's meta-type system, as int and QString are.
    emit SigShowMessage(static_cast<int>(eLevel), strSource, strMsg);
}

void QFunction::Log(_MESSAGE_LOG_LEVEL_ eLevel, const QString& strMsg)
{
    if (QFunction* pFunction = Instance())
        pFunction->InsertMessageLog(eLevel, QString::fromLatin1(kJasMessageSource), strMsg);
}

// Clamps before narrowing: 0 gives 1, 5 stays 5, and 3000000000 gives 2147483647 instead of
// wrapping to a negative step.
int QFunction::IncrementToInt(long long nInc)
{
    if (nInc < 1)
        return 1;
    return nInc > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(nInc);
}

long QFunction::GetCameraIDIndex()
{
    // fetch_add returns the value before the addition, so adding 1 gives this caller's own id: the
    // first call returns 1, the next 2, and two threads cannot get the same one.
    return static_cast<long>(ms_lCameraIDIndex.fetch_add(1) + 1);
}

// Looks up the SDK result by its bit pattern: -2147483648 is 0x80000000 and gives -50. Results not
// in the table give -105, and so does 0, so call this for failures.
int QFunction::GenerateJASErrCode(int nSdkCode)
{
    const unsigned int nCode = static_cast<unsigned int>(nSdkCode);
    for (const ErrorRow& row : kErrorTable) {
        // Rows with 0 belong to the client itself and must not match an SDK result of 0.
        if (row.nSdkCode != 0 && row.nSdkCode == nCode)
            return row.nCode;
    }
    return -105;
}

// tr() runs at each call, so the text follows the translator installed at that moment. A code
// without a row, 0 included, gets the general failure text.
QString QFunction::GenerateCameraOperateError(int nErrCode)
{
    for (const ErrorRow& row : kErrorTable) {
        if (row.nCode == nErrCode)
            return tr(row.pText);
    }
    return tr(kOperationFailed);
}

// Fills nParts from left to right and may stop midway: "10.20.x.1" leaves 10 and 20 written and
// returns false. Read the parts only after true.
bool QFunction::ParseDottedQuad(const QString& strText, unsigned int nParts[4])
{
    if (strText.isEmpty())
        return false;
    // Empty parts are kept so that "1..2.3.4" counts as five and fails; skipping them would let it
    // pass as 1.2.3.4.
    const QStringList parts = strText.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        const QString& part = parts.at(i);
        if (part.isEmpty())
            return false;
        unsigned int nValue = 0;
        for (const QChar ch : part) {
            // Compared with ASCII digits because QChar::isDigit also accepts digits of other
            // scripts, for which the subtraction of '0' below would give wrong values.
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
                return false;
            // Leading zeros are allowed; any value above 255 fails at once,
            // so a long digit string never overflows.
            nValue = nValue * 10 + static_cast<unsigned int>(ch.unicode() - '0');
            if (nValue > 255)
                return false;
        }
        nParts[i] = nValue;
    }
    return true;
}

unsigned int QFunction::GetIP(QString strIP)
{
    unsigned int nParts[4];
    if (!ParseDottedQuad(strIP, nParts))
        return 0;
    return (nParts[0] << 24) | (nParts[1] << 16) | (nParts[2] << 8) | nParts[3];
}

QString QFunction::GetIP(unsigned int nIP)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg((nIP >> 24) & 0xFF)
        .arg((nIP >> 16) & 0xFF)
        .arg((nIP >> 8) & 0xFF)
        .arg(nIP & 0xFF);
}

// Takes the low 48 bits from the top byte down and ignores the upper 16: 0x001A2B3C4D5E gives
// "00:1A:2B:3C:4D:5E".
QString QFunction::GetMacAddr(unsigned long long nMac)
{
    QString str;
    for (int shift = 40; shift >= 0; shift -= 8) {
        if (!str.isEmpty())
            str += QLatin1Char(':');
        str += QStringLiteral("%1").arg(static_cast<unsigned int>((nMac >> shift) & 0xFF), 2, 16, QLatin1Char('0')).toUpper();
    }
    return str;
}

// Goes through unsigned so that a negative value shows its bit pattern: 255 gives "0xff", -1 gives
// "0xffffffff".
QString QFunction::Int2HexNumberQString(int nValue)
{
    return QStringLiteral("0x%1").arg(static_cast<unsigned int>(nValue), 0, 16);
}

// A sign, a space or a decimal point fails. Empty text passes, as the loop finds nothing to
// reject.
bool QFunction::CheckIsNumber(QString strText)
{
    for (const QChar ch : strText) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool QFunction::CheckIPAddress(QString strIP)
{
    unsigned int nParts[4];
    if (!ParseDottedQuad(strIP, nParts))
        return false;
    // Leaves out 0.x.x.x, loopback 127.x.x.x, and multicast and reserved addresses from 224 up.
    // The other three parts are not restricted further.
    return nParts[0] >= 1 && nParts[0] <= 223 && nParts[0] != 127;
}

// Tests the form alone: four parts of 0 to 255. The parsed parts are not used.
bool QFunction::CheckSubNetMask(QString strMask)
{
    unsigned int nParts[4];
    return ParseDottedQuad(strMask, nParts);
}

void QFunction::QStringToChars(QString& strText, char* pBuf, int nBufSize)
{
    if (!pBuf || nBufSize < 1)
        return;
    const QByteArray bytes = strText.toLocal8Bit();
    // Counts bytes, not characters, and keeps one for the NUL: "camera" into a buffer of 5 becomes
    // "came".
    const int nCopy = qMin(bytes.size(), nBufSize - 1);
    if (nCopy > 0)
        memcpy(pBuf, bytes.constData(), static_cast<size_t>(nCopy));
    pBuf[nCopy] = '\0';
}

QString QFunction::CharsToQString(char* pChars, int nLimit)
{
    if (!pChars || nLimit < 1 || nLimit > kMaxCharsLimit)
        return QString();

    // The search for the NUL stops at nLimit, so a full fixed-size field without a terminator is
    // not read past its end.
    const size_t nBytes = strnlen(pChars, static_cast<size_t>(nLimit));
    const locale_t loc = EnvironmentCtypeLocale();
    // A null value in previous means that no locale was switched and nothing has to be restored.
    const locale_t previous = loc != static_cast<locale_t>(0) ? uselocale(loc) : static_cast<locale_t>(0);

    QString strResult;
    strResult.reserve(static_cast<int>(nBytes));
    mbstate_t state;
    // A zeroed mbstate_t is the initial conversion state; mbrtowc needs it before the first
    // character.
    memset(&state, 0, sizeof(state));
    size_t nPos = 0;
    int nChars = 0;
    while (nPos < nBytes && nChars < nLimit) {
        wchar_t wc = 0;
        const size_t n = mbrtowc(&wc, pChars + nPos, nBytes - nPos, &state);
        if (n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2) || n == 0)
            break; // invalid or cut sequence ends the text
        // wchar_t holds a whole code point here, and fromUcs4 turns one above U+FFFF into a
        // surrogate pair.
        strResult += QString::fromUcs4(reinterpret_cast<const char32_t*>(&wc), 1);
        nPos += n;
        ++nChars;
    }

    // Reached on every way out of the loop, so the thread gets its own locale back even after
    // invalid bytes.
    if (previous != static_cast<locale_t>(0))
        uselocale(previous);
    return strResult;
}
