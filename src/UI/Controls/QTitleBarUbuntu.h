#pragma once

#include "QTitleBarBase.h"

class QHBoxLayout;
class QGridLayout;
class QImageButton;
class QLabel;
class QMenuBarEx;
class QMenuEx;

// The main window's title bar on Ubuntu desktops: window buttons and menus
// at the left end (close, minimise, maximise/restore), no program icon, and
// a double-click anywhere toggles maximise. Reports its actions, drags and
// maximises like QTitleBar (QTitleBarBase), but maximised it covers the
// whole desktop, panels included.
class QTitleBarUbuntu : public QTitleBarBase
{
    Q_OBJECT
public:
    explicit QTitleBarUbuntu(QWidget* parent = nullptr);
    ~QTitleBarUbuntu() override;

    void SetTitleText(QString& strTitle);
    QImageButton* AddTitleBarMenu(QString strText, QMenuEx* pMenu);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    QRect MaximizedGeometry(QScreen* pScreen) const override;

private:
    bool InitWidget();
    bool CreateCtrl();
    bool CreateLayout();
    bool ConnectSlot();

    QWidget* m_pFront = nullptr;
    QLabel* m_pSpacer = nullptr;
    QLabel* m_pBackground = nullptr;
    QHBoxLayout* m_pBtnLayout = nullptr;
    QHBoxLayout* m_pMenuLayout = nullptr;
    QHBoxLayout* m_pFrontLayout = nullptr;
    QGridLayout* m_pRootLayout = nullptr;
    QMenuBarEx* m_pMenuBar = nullptr;
};
