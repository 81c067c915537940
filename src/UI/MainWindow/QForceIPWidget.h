// "Edit IP Address": offers a new address for a GigE camera that its host
// network cannot reach. OK checks the address (well-formed, changed, not
// answering a ping, not held by a registered camera) and accepts only an
// address that passed every check; the device list then forces it.
#ifndef QFORCEIPWIDGET_H
#define QFORCEIPWIDGET_H

#include "QDialogEx.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPingThread;

class QForceIPWidget : public QDialogEx
{
    Q_OBJECT

public:
    QForceIPWidget(QWidget* parent, int nBottomStyle);
    ~QForceIPWidget() override;

    bool InitWidget();
    // Shows the device's current address (first octet in the top byte).
    void SetCurDeviceIP(unsigned int nIP);
    // The edit's address: four parts split at "." read as decimal numbers;
    // 0 unless there are exactly four parts. The edit is frozen while the
    // address is probed, so after acceptance this is the address that was
    // checked.
    unsigned int GetEditIP();
    bool IsIPAddrChanged(unsigned int nIP);
    bool IsOtherDeviceUsed(unsigned int nIP);
    void Release();

    // For tests: the probe worker, the edit.
    QPingThread* PingThread() const { return m_pPingThread; }
    QLineEdit* AddressEdit() const { return m_pIPEdit; }

    // Closing ends the dialog's interest in a running probe: its end must
    // not accept a dialog that was cancelled.
    void done(int nResult) override;

private slots:
    void OnBtnOK();
    void OnPingThreadEnd();

private:
    bool InitCtrls();
    bool InitSignals();
    bool InitLayout();
    void SetProbing(bool bProbing);

    QLabel* m_pExplainLabel = nullptr;
    QLabel* m_pIPLabel = nullptr;
    QLineEdit* m_pIPEdit = nullptr;
    QGridLayout* m_pLayout = nullptr;
    unsigned int m_nCurDeviceIP = 0;
    unsigned int m_nCheckedIP = 0;   // the address under probe
    QPingThread* m_pPingThread = nullptr;
    bool m_bProbing = false;
};

#endif
