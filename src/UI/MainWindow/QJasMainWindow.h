// The top-level window of the main program: a frameless window whose title
// bar carries the seven menus. Its content is the central window, to whose
// dispatcher every menu entry is passed by its action id; it keeps the
// entries' enabled state and texts in step with the selection and the
// camera, and asks before the program closes.
#ifndef QJASMAINWINDOW_H
#define QJASMAINWINDOW_H

#include "QMainWindowEx.h"

#include <QRect>
#include <QSize>

class QAction;
class QActionGroup;
class QImageButton;
class QJasCentralWindow;
class QMenuEx;
class QVBoxLayout;

class QJasMainWindow : public QMainWindowEx
{
    Q_OBJECT
public:
    explicit QJasMainWindow(QWidget* parent = nullptr);
    ~QJasMainWindow() override;

    bool InitWidget();
    void Release();
    QString InitError() const { return m_strInitError; }

    QAction* GetAction(long lActionID);
    void SetMenuBarActionEnable(bool bEnable);
    void UpdateConnectBtn(bool bConnected);
    void UpdateContinousBtn(bool bAcquiring);
    QJasCentralWindow* CentralWindow() const { return m_pCentralWnd; }
    QMenuEx* DisplayModeMenu() const { return m_pDisplayModeMenu; }
    QMenuEx* ViewMenu() const { return m_pViewMenu; }
    QList<QImageButton*> TitleMenuButtons() const;

    // The window's first geometry on a desktop of that size.
    static QRect InitialGeometry(const QSize& desktop);

public slots:
    void UpdateMenuBarActions(int nType, int nCameraID);
    void OnMenuActionTriggered(QAction* pAction);
    void OnSigUpdateRecAction(bool bRecording);
    void OnSigUpdateMenuActions(int nActionID);
    void OnSigEnabledZoom(bool bInabled, bool bOutabled);
    void OnSigSREngineChanged(uint nMode, long lCameraID);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool InitCtrl();
    bool InitMenu();
    bool InitLayout();
    bool InitSignals();
    void RefreshWidgetInfo();
    QAction* AddAction(QMenuEx* pMenu, const QString& strText, int nId, bool bCheckable = false);

    QMenuEx* m_pFileMenu = nullptr;
    QMenuEx* m_pViewMenu = nullptr;
    QMenuEx* m_pDisplayModeMenu = nullptr;
    QMenuEx* m_pCameraMenu = nullptr;
    QMenuEx* m_pSettingMenu = nullptr;
    QMenuEx* m_pToolMenu = nullptr;
    QMenuEx* m_pLangMenu = nullptr;
    QMenuEx* m_pHelpMenu = nullptr;
    QActionGroup* m_pActionGroup = nullptr;
    QImageButton* m_pFileBtn = nullptr;
    QImageButton* m_pViewBtn = nullptr;
    QImageButton* m_pCameraBtn = nullptr;
    QImageButton* m_pSettingBtn = nullptr;
    QImageButton* m_pToolBtn = nullptr;
    QImageButton* m_pLangBtn = nullptr;
    QImageButton* m_pHelpBtn = nullptr;
    QFont m_menuFont;
    QJasCentralWindow* m_pCentralWnd = nullptr;
    QVBoxLayout* m_pLayout = nullptr;
    bool m_bConnected = false;
    bool m_bAcquiring = false;
    bool m_bRecording = false;
    QString m_strInitError;
};

#endif
