#pragma once

#if defined(JAS_EDITION_FIRMWARE)
#include "QDetailsMessageDlg.h"
#else
#include "QDialogEx.h"
#endif

class QHBoxLayout;
class QLabel;
class QPushButtonEx;
class QPushButtonExColor;
class QVBoxLayout;

// Modal message dialog on the frameless dialog base.
//  main program: icon by type (0 information, 1 error, 2 warning), OK and
//                an optional Cancel; the answer comes from exec().
//  firmware tool: message with a "Show Details" text and a Close button,
//                 the details dialog (QDetailsMessageDlg).
//  IP tool:       centred text with OK and an optional Cancel.
#if defined(JAS_EDITION_FIRMWARE)
class QMessageBoxDlg : public QDetailsMessageDlg
#else
class QMessageBoxDlg : public QDialogEx
#endif
{
    Q_OBJECT
public:
#if defined(JAS_EDITION_MAIN)
    explicit QMessageBoxDlg(QWidget* parent = nullptr);
    void SetMsgText(QString strTitle, QString strText, bool bShowCancel, int nType);
#elif defined(JAS_EDITION_FIRMWARE)
    QMessageBoxDlg(QWidget* parent, int nBottomStyle);
    void SetInfo(QString strText, QString strDetails, QString strTitle);
#else
    QMessageBoxDlg(QWidget* parent, QString strTitle, QString strText, bool bShowCancel);
#endif
    ~QMessageBoxDlg() override;

public slots:
#if defined(JAS_EDITION_FIRMWARE)
    void OnBtnDetails() override;
    void OnBtnClose() override;
#else
    void OnOkBtnClicked();
    void OnCancelBtnClicked();
#endif

private:
    bool InitWidget();
    bool CreateCtrl();
    bool CreateLayout();
#if !defined(JAS_EDITION_FIRMWARE)
    bool ConnectSlot();
    void Release();
#endif

#if defined(JAS_EDITION_MAIN)
    QWidget* m_pContent = nullptr;
    QHBoxLayout* m_pContentRow = nullptr;
    QLabel* m_pIconLabel = nullptr;
    QLabel* m_pMsgLabel = nullptr;
    QWidget* m_pBtnBar = nullptr;
    QHBoxLayout* m_pBtnRow = nullptr;
    QPushButtonExColor* m_pOKBtn = nullptr;
    QPushButtonEx* m_pCancelBtn = nullptr;
    QVBoxLayout* m_pMainLayout = nullptr;
#elif !defined(JAS_EDITION_FIRMWARE)
    // The IP tool's box; the firmware tool's parts live in its base.
    QString m_strTitle;
    QString m_strText;
    bool m_bShowCancel = false;
    QLabel* m_pMsgLabel = nullptr;
    QPushButtonEx* m_pOKBtn = nullptr;
    QPushButtonEx* m_pCancelBtn = nullptr;
    QHBoxLayout* m_pBtnRow = nullptr;
    QVBoxLayout* m_pMainLayout = nullptr;
#endif
};
