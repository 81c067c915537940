#pragma once

#include "QDialogEx.h"

class QBufferCfg;
class QGeneralCfgWidget;
class QHBoxLayout;
class QListWidget;
class QListWidgetItem;
class QNetworkCfg;
class QPushButtonEx;
class QPushButtonExColor;
class QRecordingCfg;
class QStackedWidget;
class QVBoxLayout;

// The modal "Option" dialog: a list of four pages (General, Recording,
// Network, Buffer) beside the selected page, OK and Cancel below. OK checks
// the saving path, lets each shown page write the settings store and writes
// both settings files; Cancel stores nothing.
class QOptionsWidget : public QDialogEx
{
    Q_OBJECT
public:
    enum { PageGeneral = 0, PageRecording = 1, PageNetwork = 2, PageBuffer = 3, PageCount = 4 };

    // Built empty: the creator runs InitWidget and tests it.
    QOptionsWidget(QWidget* parent, int nBottomStyle);
    ~QOptionsWidget() override;

    // bRecording hides the Recording page (its options are in use and stay
    // as stored); lCameraID is the open camera or -1; bNetworkPage opens the
    // Network page; nLanguage is the language index.
    bool InitWidget(bool bRecording, long lCameraID, bool bNetworkPage, int nLanguage);
    bool InitOptionsTree();
    void RefreshWidgetInfo();
    void Release();

    QListWidget* PageList() const { return m_pPageList; }
    QStackedWidget* PageStack() const { return m_pPageStack; }
    QRecordingCfg* RecordingPage() const { return m_pRecordingPage; }
    QNetworkCfg* NetworkPage() const { return m_pNetworkPage; }
    QGeneralCfgWidget* GeneralPage() const { return m_pGeneralPage; }
    QBufferCfg* BufferPage() const { return m_pBufferPage; }
    QPushButtonExColor* OKButton() const { return m_pOKBtn; }
    QPushButtonEx* CancelButton() const { return m_pCancelBtn; }

public slots:
    void OnBtnOK();
    void OnBtnCancel();
    void ListOptionsRowChanged(int nIndex);

protected:
    void changeEvent(QEvent* e) override;

private:
    bool InitCtrl();
    bool InitOptionsList();
    bool InitLayout();
    bool InitSignals();
    QString ItemText(int nPage) const;

    bool m_bRecording = false;
    long m_lCameraID = -1;
    int m_nLanguage = 1;
    QListWidget* m_pPageList = nullptr;
    QListWidgetItem* m_pItems[PageCount] = {};
    QGeneralCfgWidget* m_pGeneralPage = nullptr;
    QRecordingCfg* m_pRecordingPage = nullptr;
    QNetworkCfg* m_pNetworkPage = nullptr;
    QBufferCfg* m_pBufferPage = nullptr;
    QPushButtonExColor* m_pOKBtn = nullptr;
    QPushButtonEx* m_pCancelBtn = nullptr;
    QStackedWidget* m_pPageStack = nullptr;
    QVBoxLayout* m_pOuterLayout = nullptr;
    QHBoxLayout* m_pBottomLayout = nullptr;
    QWidget* m_pBottomBar = nullptr;
    QHBoxLayout* m_pMainLayout = nullptr;
};
