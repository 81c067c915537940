// "Camera File Access": picks one of the camera's files through FileSelector.
// Upload and download transfer nothing: no protocol for a file's contents
// is defined.
#ifndef QFILEACCESSDLG_H
#define QFILEACCESSDLG_H

#include "QDialogEx.h"

class QGridLayout;
class QLabel;
class QPropertyComboBox;
class QPushButtonExColor;

class QFileAccessDlg : public QDialogEx
{
    Q_OBJECT

public:
    QFileAccessDlg(QWidget* parent, int nStyle);
    ~QFileAccessDlg() override;

    bool InitWidget();
    bool InitCtrls();
    bool InitSignals();
    bool InitLayout();
    void SetCurCameraID(long lCameraID);
    void UpdateUserSetCommb();
    int GetFileLength();
    void Release() {}

    QPropertyComboBox* FileBox() const { return m_pFileCombo; }

private slots:
    void OnCommbUserSet(QString strNode, int nSelect, QPropertyComboBox* pCommbox);
    void OnUpLoadBtn();
    void OnDownLoadBtn();

private:
    long m_lCameraID = -1;
    QLabel* m_pCaption = nullptr;
    QPropertyComboBox* m_pFileCombo = nullptr;
    QPushButtonExColor* m_pDownloadBtn = nullptr;
    QPushButtonExColor* m_pUploadBtn = nullptr;
    QPushButtonExColor* m_pCloseBtn = nullptr;
    QGridLayout* m_pLayout = nullptr;
};

#endif
