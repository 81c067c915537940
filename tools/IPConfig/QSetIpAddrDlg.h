#pragma once

#include "QDevice.h"
#include "QMainWindowEx.h"

class QLabel;
class QLineEditEx;
class QPingThread;
class QPushButtonEx;
class QPushButtonExColor;

// "Modify IP Address": a new address, mask and gateway for one camera. The
// entries are checked as they are typed; a new address is pinged on the
// dialog's own thread and refused when something answers. Emits
// SigSetIpDlgOk() when its entries are accepted.
class QSetIpAddrDlg : public QMainWindowEx
{
    Q_OBJECT
public:
    explicit QSetIpAddrDlg(QWidget* parent = nullptr);
    ~QSetIpAddrDlg() override;

    // Remembers the camera the dialog is opened for and shows its entries.
    void SetCurDevice(QDevice& device);
    // The camera the dialog was opened for.
    void GetCurDevice(QDevice& device) const;
    // Writes the entries, as canonical dotted quads, into the record.
    void GetModifiedDevice(QDevice& device);

    // "N~B-2" of an adapter's address and netmask (host order).
    static QString ValidRangeText(unsigned int nAddr, unsigned int nMask);

signals:
    void SigSetIpDlgOk();

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;

public slots:
    void OnIpAddrChanged(QString strIp);
    void OnSubnetMaskChanged(QString strSubnetMask);
    void OnGatewayChanged(QString strGateway);
    void OnOkBtn();
    void OnCancelBtn();
    void OnPingThreadEnd();

private:
    bool InitWidget();
    bool CreatCtrls();
    bool InitSlots();
    bool InitLayout();
    void RefreshWidgetInfo();
    void ShowValidArea(const QVector<_NETWORK_INFO>& vecNetwork, const QDevice& device);
    void SetEnabledCtrls(const QDevice& device);
    void EnabledIpAddrCtrl(bool bEnable);
    void EnabledSubnetMaskCtrl(bool bEnable);
    void EnabledGatewayCtrl(bool bEnable);
    void UpdateOkBtn();
    bool IsChanged() const;
    bool IsIPChanged() const;
    void ShowMsg(const QString& strTitle, const QString& strText);

    QString m_strCurIp;
    QString m_strCurMask;
    QString m_strCurGateway;
    bool m_bIpValid = true;
    bool m_bMaskValid = true;
    bool m_bGatewayValid = true;
    QDevice m_CurDevice;
    QPingThread* m_pPingThread = nullptr;
    // Counts pings started and dialog closings: a ping whose number is no
    // longer current was cancelled, and its answer is dropped.
    unsigned int m_nPingSerial = 0;
    unsigned int m_nPendingPing = 0;

    QLabel* m_pInfoLabel = nullptr;
    QLabel* m_pRangeLabel = nullptr;
    QLabel* m_pIpLabel = nullptr;
    QLabel* m_pMaskLabel = nullptr;
    QLabel* m_pGatewayLabel = nullptr;
    QLineEditEx* m_pIpEdit = nullptr;
    QLineEditEx* m_pMaskEdit = nullptr;
    QLineEditEx* m_pGatewayEdit = nullptr;
    QPushButtonExColor* m_pOkBtn = nullptr;
    QPushButtonEx* m_pCancelBtn = nullptr;
};
