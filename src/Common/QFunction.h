// Process-wide services of the main program: the message-log entry, the
// standard message dialog, camera ids, error texts and address/text
// conversions.
//
// Threads: InsertMessageLog, GetCameraIDIndex and every class operation
// below except ShowMessage may be called from any thread. ShowMessage runs on
// the GUI thread only. Instance() is first called on the GUI thread at
// start-up, before any worker thread exists.
#ifndef QFUNCTION_H
#define QFUNCTION_H

#include "JasDefine.h"

#include <QObject>
#include <QString>

#include <atomic>

class QWidget;

class QFunction : public QObject
{
    Q_OBJECT

public:
    // Shows a message dialog (parent, text, details, title, type) modally
    // and returns when it is closed: false when pParent was deleted while
    // the dialog was open, true otherwise. The dialogs are widgets, which
    // this library does not link: the main program installs one at start-up.
    typedef bool (*MessageDialogHook)(QWidget* pParent, const QString& strText, const QString& strDetails,
                                      const QString& strTitle, int nType);

    static QFunction* Instance();
    static void Release();

    static void SetMessageDialogHook(MessageDialogHook pHook);
    static MessageDialogHook GetMessageDialogHook();
    // Shows the message modally through the installed dialog; without one
    // nothing is shown. Returns false when pParent was deleted while the
    // box was open (a settings page goes with its dialog when its camera is
    // lost): the caller, often pParent itself, must then return at once
    // without touching anything the parent owned.
    static bool ShowMessage(QWidget* pParent, QString strText, QString strDetails, QString strTitle, int nType);

    void InsertMessageLog(_MESSAGE_LOG_LEVEL_ eLevel, QString strSource, QString strMsg);
    // An entry of the main program itself (source kJasMessageSource);
    // nothing when the utility singleton is gone.
    static void Log(_MESSAGE_LOG_LEVEL_ eLevel, const QString& strMsg);
    static long GetCameraIDIndex();

    // Error codes: SDK result -> internal code, internal code -> text.
    static int GenerateJASErrCode(int nSdkCode);
    static QString GenerateCameraOperateError(int nErrCode);

    // Addresses: first dotted part in the most significant byte.
    static unsigned int GetIP(QString strIP);
    static QString GetIP(unsigned int nIP);
    static QString GetMacAddr(unsigned long long nMac);
    static QString Int2HexNumberQString(int nValue);

    bool CheckIsNumber(QString strText);
    bool CheckIPAddress(QString strIP);
    bool CheckSubNetMask(QString strMask);

    // Text to bytes of the environment's locale encoding: at most
    // nBufSize - 1 bytes and a NUL; nothing for a size below 1.
    static void QStringToChars(QString& strText, char* pBuf, int nBufSize);
    // Bytes of the environment's locale encoding to text, reading at most
    // nLimit bytes (1 .. 0x800000) and stopping at a NUL or an invalid
    // sequence. Safe to call from several threads at once.
    static QString CharsToQString(char* pChars, int nLimit);
    // A feature's increment as an int: 1 for a value of 0 or below, INT_MAX
    // for one past it (a step is never cut to another value).
    static int IncrementToInt(long long nInc);

signals:
    void SigShowMessage(int nMsgLogLevel, QString strSource, QString strMsg);

private:
    QFunction();
    ~QFunction() override;

    // Splits a dotted quad into its four parts, each checked for digits only
    // and a value of at most 255. False for anything else.
    static bool ParseDottedQuad(const QString& strText, unsigned int nParts[4]);

    static std::atomic<QFunction*> ms_pSingleFunction;
    static std::atomic<long long> ms_lCameraIDIndex;
    static MessageDialogHook ms_pMessageDialogHook;
};

#endif
