#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

class QHBoxLayout;
class QGridLayout;
class QImageButton;
class QLabel;
class QMenuBarEx;
class QMenuEx;

// The main window's title bar on Ubuntu desktops: window buttons and menus
// at the left end (close, minimise, maximise/restore), no program icon, and
// a double-click anywhere toggles maximise. Reports its actions like
// QTitleBar.
class QTitleBarUbuntu : public QWidget
{
    Q_OBJECT
public:
    explicit QTitleBarUbuntu(QWidget* parent = nullptr);
    ~QTitleBarUbuntu() override;

    void SetTitleText(QString& strTitle);
    QImageButton* AddTitleBarMenu(QString strText, QMenuEx* pMenu);
    bool IsMaximized();

signals:
    void SigTitleButtonClicked(int nType);

public slots:
    void OnClickedMinSize();
    void OnClickedMaxSize();
    void OnClickedClose();
    void OnPressedMinSize(int iButtonIndex);
    void OnPressedMaxSize(int iButtonIndex);
    void OnPressedClose(int iButtonIndex);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool InitWidget();
    bool CreateCtrl();
    bool CreateLayout();
    bool ConnectSlot();
    QWidget* ParentWindow() const;

    QWidget* m_pFront = nullptr;
    QImageButton* m_pMaxBtn = nullptr;
    QImageButton* m_pMinBtn = nullptr;
    QImageButton* m_pCloseBtn = nullptr;
    QLabel* m_pSpacer = nullptr;
    QLabel* m_pBackground = nullptr;
    QHBoxLayout* m_pBtnLayout = nullptr;
    QHBoxLayout* m_pMenuLayout = nullptr;
    QHBoxLayout* m_pFrontLayout = nullptr;
    QGridLayout* m_pRootLayout = nullptr;
    QPoint m_ptPress;
    bool m_bDrag = false;
    QRect m_rcNormal;
    quint64 m_nMaxCount = 1;
    QMenuBarEx* m_pMenuBar = nullptr;
};
