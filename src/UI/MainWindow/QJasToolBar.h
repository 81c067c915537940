// The control toolbar of the main window: eight image buttons whose clicks
// reach the central window's dispatcher as action ids, with enable rules
// for the selected device-tree item and the looks of the connect,
// acquisition, record and capture buttons.
#ifndef QJASTOOLBAR_H
#define QJASTOOLBAR_H

#include <QToolBar>

class QButtonGroup;
class QFrame;
class QImageButton;
class QLabel;

class QJasToolBar : public QToolBar
{
    Q_OBJECT
public:
    // Throws std::bad_alloc when the toolbar cannot be built.
    explicit QJasToolBar(QWidget* parent);
    ~QJasToolBar() override;

    bool InitWidget();
    bool InitCtrl();
    bool InitSignals();
    bool InitLayout();
    void Release();

    QImageButton* button(int nID);
    void SetToolbarBtnEnable(bool bEnable);
    void SetRotateBtnEnable(bool bEnable);
    void UpdateToolBarBtn(int nType, int nCameraID);
    void UpdateConnectBtnImg(bool bConnected);
    void UpdateContinousShotBtn(bool bAcquiring);
    void UpdateRecordBtnImg(bool bRecording);
    void UpdateCapturingBtnImg(bool bCapturing);
    void SetToolBarZoomInAndOut(bool bZoomIn, bool bZoomOut);
    void RefreshWidgetInfo();

    bool IsConnectedLook() const { return m_bConnected; }
    bool IsAcquiringLook() const { return m_bAcquiring; }
    bool IsRecordingLook() const { return m_bRecording; }
    bool IsCapturingLook() const { return m_bCapturing; }

signals:
    void SigToolBarBtnClicked(int nIndex);

private:
    bool AllButtonsExist() const;
    static void SetLook(QImageButton* pButton, const QString& strNormal, const QString& strHover,
                        const QString& strPressed, const QString& strDisabled, const QString& strTip);

    QImageButton* m_pConnectBtn = nullptr;
    QImageButton* m_pCaptureBtn = nullptr;
    QImageButton* m_pPlayBtn = nullptr;
    QImageButton* m_pRecordBtn = nullptr;
    QImageButton* m_pZoomInBtn = nullptr;
    QImageButton* m_pZoomOutBtn = nullptr;
    QImageButton* m_pFitBtn = nullptr;
    QImageButton* m_pOneOneBtn = nullptr;
    QButtonGroup* m_pBtnGroup = nullptr;
    QLabel* m_pSpacer = nullptr;
    QFrame* m_pSeparator1 = nullptr;
    QFrame* m_pSeparator2 = nullptr;
    bool m_bConnected = false;
    bool m_bAcquiring = false;
    bool m_bRecording = false;
    bool m_bCapturing = false;
};

#endif
