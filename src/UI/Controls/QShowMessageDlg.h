#pragma once

#include "QDetailsMessageDlg.h"

// Stay-on-top message with an icon by type (0 information, 1 error,
// 2 warning), the fixed title "DRUX CAPTURE" and an expandable read-only
// details text (QDetailsMessageDlg). Throws std::bad_alloc when it cannot be
// built.
class QShowMessageDlg : public QDetailsMessageDlg
{
    Q_OBJECT
public:
    QShowMessageDlg(QWidget* parent, int nBottomStyle);
    ~QShowMessageDlg() override;

    void SetInfo(QString strText, QString strDetails, QString strTitle, int nType);

public slots:
    void OnBtnDetails() override;
    void OnBtnClose() override;

private:
    bool InitWidget();
    bool CreateCtrl();
    bool CreateLayout();
};
