/*
 * Declares a hint dialog whose buttons end it with the same result code. A caller that needs to
 * know which one was pressed has to be connected to the signal before the dialog runs, because the
 * bool is what tells them apart.
 */
#pragma once

#include "QDialogEx.h"

class QHBoxLayout;
class QLabel;
class QPushButtonEx;
class QPushButtonExColor;
class QVBoxLayout;

// Hint with the choice "To Adjust" or "Ignore", reported through
// SigBtnAccepted; both choices accept the dialog.
class QHintAdjustDlg : public QDialogEx
{
    Q_OBJECT
public:
    QHintAdjustDlg(QWidget* parent, QString strTitle, QString strMsg);
    ~QHintAdjustDlg() override;

    void SetMsgText(QString strTitle, QString strMsg);

signals:
    void SigBtnAccepted(bool bAdjust);

public slots:
    void OnAdjustBtnClicked();
    void OnCancelBtnClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    bool InitWidget();
    void Release();
    void RefreshWidgetInfo();

    QLabel* m_pMsgLabel = nullptr;
    QPushButtonEx* m_pIgnoreBtn = nullptr;
    QPushButtonExColor* m_pAdjustBtn = nullptr;
    QVBoxLayout* m_pMainLayout = nullptr;
    QHBoxLayout* m_pBtnRow = nullptr;
};
