#pragma once

#include "QFramedDialog.h"

class QImageButton;
class QMenuEx;
class QTitleBar;
class QTitleBarUbuntu;

// Base of the programs' top-level windows: a frameless QDialog with its own
// title bar (QTitleBarUbuntu on Ubuntu desktops in the main program),
// one-pixel frame lines, a grey content area and a size grip while not
// maximised. Escape never closes it (QFramedDialog).
class QMainWindowEx : public QFramedDialog
{
    Q_OBJECT
public:
#ifdef JAS_EDITION_IPCONFIG
    QMainWindowEx(QWidget* parent, bool bShowMinBtn);
#else
    explicit QMainWindowEx(QWidget* parent = nullptr);
#endif
    ~QMainWindowEx() override;

    void SetTitleText(QString& strTitle);
#ifdef JAS_EDITION_MAIN
    QImageButton* AddTitleBarMenu(QString strText, QMenuEx* pMenu);
#endif

public slots:
    void resizeEvent(QResizeEvent* pEvent) override;
    void OnTitleButtonClicked(int nType);

private:
    bool InitWidget();
    bool CreateCtrl();
    bool CreateLayout();

    QTitleBar* m_pTitleBar = nullptr;
#ifdef JAS_EDITION_MAIN
    QTitleBarUbuntu* m_pTitleBarUbuntu = nullptr;
#endif
    QWidget* m_pTitleLeft = nullptr;
    QWidget* m_pTitleRight = nullptr;
#ifdef JAS_EDITION_IPCONFIG
    bool m_bShowMinBtn = true;
#endif
};
