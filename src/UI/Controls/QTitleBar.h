#pragma once

#include "QTitleBarBase.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;

// Title bar of the frameless main window: program icon, drop-down menu
// buttons, minimise, maximise/restore and close. Dragging it moves the
// window; every button action is reported first with SigTitleButtonClicked
// (0 maximise, 1 restore, 2 minimise, 3 close); the window handling and
// the menu buttons live in QTitleBarBase.
//
// The side programs carry an older bar: 32 pixels high, with the title
// text, minimise (optional in the IP tool) and close, and no maximise.
class QTitleBar : public QTitleBarBase
{
    Q_OBJECT
public:
#ifdef JAS_EDITION_MAIN
    explicit QTitleBar(QWidget* parent = nullptr);
#else
    explicit QTitleBar(QWidget* parent = nullptr, bool bShowMinBtn = true);
#endif
    ~QTitleBar() override;

    void SetTitleText(QString& strTitle);

protected:
#ifdef JAS_EDITION_MAIN
    void mouseDoubleClickEvent(QMouseEvent* event) override;
#endif

private:
    bool CreateCtrl() override;
    bool CreateLayout() override;

    QHBoxLayout* m_pLeftLayout = nullptr;
    QGridLayout* m_pFrontLayout = nullptr;
    QLabel* m_pIconLabel = nullptr;
#ifndef JAS_EDITION_MAIN
    QLabel* m_pTitleLabel = nullptr;
    bool m_bShowMinBtn = true;
    bool m_bUbuntu = false;
#endif
};
