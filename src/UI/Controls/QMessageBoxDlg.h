#pragma once

#include "QDialogEx.h"

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButtonEx;
class QPushButtonExColor;
class QTextEdit;
class QVBoxLayout;

// Modal message dialog on the frameless dialog base.
//  main program: icon by type (0 information, 1 error, 2 warning), OK and
//                an optional Cancel; the answer comes from exec().
//  firmware tool: message with a "Show Details" text and a Close button.
//  IP tool:       centred text with OK and an optional Cancel.
class QMessageBoxDlg : public QDialogEx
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
    void OnBtnDetails();
    void OnBtnClose();
#else
    void OnOkBtnClicked();
    void OnCancelBtnClicked();
#endif

private:
    bool InitWidget();
    bool CreateCtrl();
    bool CreateLayout();
    bool ConnectSlot();
    void Release();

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
#elif defined(JAS_EDITION_FIRMWARE)
    QLabel* m_pIconLabel = nullptr;
    QLabel* m_pMsgLabel = nullptr;
    QPushButtonExColor* m_pDetailsBtn = nullptr;
    QPushButtonEx* m_pCloseBtn = nullptr;
    QFrame* m_pLine = nullptr;
    QTextEdit* m_pDetails = nullptr;
    QWidget* m_pUpper = nullptr;
    QVBoxLayout* m_pUpperLayout = nullptr;
    QHBoxLayout* m_pContentRow = nullptr;
    QHBoxLayout* m_pBtnRow = nullptr;
    QVBoxLayout* m_pMainLayout = nullptr;
    bool m_bDetailsHidden = true;
#else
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
