/*
 * Declares a Qt Test fixture that checks address and mask input, ping handling, device records,
 * list merging and sorting, scans and saves, plus window and startup behaviour in GUI builds. Qt
 * Test runs the private slots in declaration order, calling each slot that has a _data partner
 * once per row the partner supplies. The private helpers and string members are shared by the
 * tests through the one fixture object.
 */
#pragma once

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

class QDevice;
class QDeviceManager;
/* An incomplete type is enough to declare a by-value return; RunSave's definition and callers need
   the full struct. */
struct SaveRun;

class TestIPConfig : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    /* Runs again before every data row, not just once per test function. */
    void init();
    void cleanupTestCase();

    void windowAddressChecks_data();
    void windowAddressChecks();
    void windowMaskCheck_data();
    void windowMaskCheck();
    void dialogAddressChecks_data();
    void dialogAddressChecks();

    void pingLoopbackAnswers();
    void pingResult_data();
    void pingResult();
    void pingArguments_data();
    void pingArguments();

    void recordTexts_data();
    void recordTexts();
    void recordReachability_data();
    void recordReachability();
    void simulatedStates();

    void mergeByMac_data();
    void mergeByMac();
    void sortByMac_data();
    void sortByMac();
    void compareKeys_data();
    void compareKeys();
    void scanListsGigEOnlySorted();
    void scanFailureKeepsList_data();
    void scanFailureKeepsList();
    void rememberedDevice();

    void saveSequences_data();
    void saveSequences();
    void saveRefusedByPing_data();
    void saveRefusedByPing();
    void saveStaticKeepsAddressAfterReset();
    void saveFailedForce_data();
    void saveFailedForce();
    void saveUserIdPaddedAndCut_data();
    void saveUserIdPaddedAndCut();
    void saveWithoutRecordEndsQuietly();

#ifdef IPCONFIG_HAVE_GUI
    /* moc must see this macro too, or these slots are never registered and silently don't run. */
    void validRange_data();
    void validRange();
    void enableRules_data();
    void enableRules();
    void liveValidation();
    void saveThroughWindow();
    void dialogEntries();
    void dialogPing_data();
    void dialogPing();
    void startupSecondInstance();
    void startupLanguage_data();
    void startupLanguage();
#endif

private:
    QStringList PingLog() const;
    SaveRun RunSave(QDeviceManager& manager, const QDevice& cur, const QDevice& modified);
    static QStringList WriteLog(const char* pchSerial);

    /* Removes its directory when the fixture is destroyed, after cleanupTestCase. */
    QTemporaryDir m_dir;
    QString m_strPingLog;
    QString m_strPingSilent;
    QString m_strPingAnswers;
    QString m_strPingUnreachable;
    QString m_strPingHangs;
    QString m_strPingNoSocket;
};
