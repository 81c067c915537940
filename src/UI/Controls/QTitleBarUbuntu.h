#pragma once

#include "QTitleBarBase.h"

class QHBoxLayout;
class QMenuBarEx;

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

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    QRect MaximizedGeometry(QScreen* pScreen) const override;

private:
    bool CreateCtrl() override;
    bool CreateLayout() override;

    QHBoxLayout* m_pFrontLayout = nullptr;
    QMenuBarEx* m_pMenuBar = nullptr;
};
