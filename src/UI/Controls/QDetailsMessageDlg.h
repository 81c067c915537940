#pragma once

#include "QDialogEx.h"

#include <QSize>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButtonEx;
class QPushButtonExColor;
class QTextEdit;
class QVBoxLayout;

// A message dialog with a details pane: the message beside its icon, a
// details button and a closing button, and below them a read-only details
// text that the details button shows and hides while the dialog grows and
// shrinks around it. The firmware tool's QMessageBoxDlg and the main
// program's QShowMessageDlg are this dialog in their own sizes and looks;
// each names its texts in its own translation context.
class QDetailsMessageDlg : public QDialogEx
{
    Q_OBJECT
public:
    ~QDetailsMessageDlg() override;

public slots:
    // The details button's and the closing button's answers.
    virtual void OnBtnDetails() = 0;
    virtual void OnBtnClose() = 0;

protected:
    QDetailsMessageDlg(int nBottomStyle, QWidget* parent);

    // The upper part, nUpperHeight pixels high, with the icon, the message
    // (plain text) and the buttons named strDetailsBtn and strCloseBtn, on
    // the light button strip when bButtonBar; below it the hidden line and
    // details text. False when a part cannot be made.
    bool CreateParts(int nUpperHeight, bool bButtonBar, const QString& strDetailsBtn, const QString& strCloseBtn);
    // Icon and message nLead pixels in and nGap apart, above the buttons
    // (right-aligned, 10 apart); the line and the details beneath the upper
    // part; strTitle in the title row. False when a layout cannot be made.
    bool LayOutParts(int nLead, int nGap, QString strTitle);
    // The buttons report to OnBtnDetails and OnBtnClose.
    bool ConnectSlot();
    // Puts the message, the details and the window title in place; false
    // when the dialog was not built.
    bool SetTexts(const QString& strText, const QString& strDetails, const QString& strTitle);
    // Shows hidden details or hides shown ones (the line above them too
    // when bWithLine): the details button then reads strShow or strHide, and
    // the dialog takes szHidden, or szHidden's width and nShownHeight.
    void ToggleDetails(bool bWithLine, const QString& strShow, const QString& strHide, QSize szHidden,
                       int nShownHeight);
    // Drops the pointers to the parts: the parts belong to the dialog
    // through Qt's parent chain.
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
    QVBoxLayout* m_pMainLayout = nullptr;
    bool m_bDetailsHidden = true;
};
