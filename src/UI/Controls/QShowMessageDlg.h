#pragma once

#include "QDialogEx.h"

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButtonEx;
class QPushButtonExColor;
class QTextEdit;
class QVBoxLayout;

// Stay-on-top message with an icon by type (0 information, 1 error,
// 2 warning), the fixed title "DRUX CAPTURE" and an expandable read-only
// details text. Throws std::bad_alloc when it cannot be built.
class QShowMessageDlg : public QDialogEx
{
    Q_OBJECT
public:
    QShowMessageDlg(QWidget* parent, int nBottomStyle);
    ~QShowMessageDlg() override;

    void SetInfo(QString strText, QString strDetails, QString strTitle, int nType);

public slots:
    void OnBtnDetails();
    void OnBtnClose();

private:
    bool InitWidget();
    bool CreateCtrl();
    bool CreateLayout();
    bool ConnectSlot();
    void Release();

    QLabel* m_pIconLabel = nullptr;
    QLabel* m_pMsgLabel = nullptr;
    QPushButtonExColor* m_pDetailsBtn = nullptr;
    QPushButtonEx* m_pCloseBtn = nullptr;
    QFrame* m_pLine = nullptr;
    QTextEdit* m_pDetails = nullptr;
    QWidget* m_pUpper = nullptr;
    QVBoxLayout* m_pUpperLayout = nullptr;
    QHBoxLayout* m_pContentRow = nullptr;
    QWidget* m_pBtnBar = nullptr;
    QHBoxLayout* m_pBtnRow = nullptr;
    QVBoxLayout* m_pDetailsLayout = nullptr;
    QVBoxLayout* m_pMainLayout = nullptr;
    bool m_bDetailsHidden = true;
};
