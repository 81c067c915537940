#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

class QGridLayout;
class QHBoxLayout;
class QImageButton;
class QLabel;
class QMenuEx;
class QScreen;

// What every title bar of the frameless main window does the same way: it
// reports each button action first with SigTitleButtonClicked (0 maximise,
// 1 restore, 2 minimise, 3 close), minimises or closes the window it sits
// in, and drags that window while the left button is held on the bar. A
// press that lands on one of the window buttons never starts a drag. The
// main program's bars also maximise and restore the window themselves.
//
// Every bar is built the same way: its controls sit on a front widget that
// lies over the bar's background image, with a spacer label among them; the
// window buttons and the menus (or the title) have a row each.
class QTitleBarBase : public QWidget
{
    Q_OBJECT
public:
    ~QTitleBarBase() override;

#ifdef JAS_EDITION_MAIN
    // Odd counter: normal; even: maximised (and the counter restarts at 0).
    bool IsMaximized();
    // A drop-down menu button for pMenu at the end of the menu row; null
    // for a null menu or when it cannot be made.
    QImageButton* AddTitleBarMenu(QString strText, QMenuEx* pMenu);
#endif

signals:
    void SigTitleButtonClicked(int nType);

public slots:
    void OnClickedMinSize();
    void OnClickedClose();
    void OnPressedMinSize(int iButtonIndex);
    void OnPressedClose(int iButtonIndex);
#ifdef JAS_EDITION_MAIN
    void OnClickedMaxSize();
    void OnPressedMaxSize(int iButtonIndex);
#endif

protected:
    QTitleBarBase();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    // Builds the bar: expanding sideways, frameless, then the controls
    // (CreateCtrl), their layout (CreateLayout) and, when both succeeded,
    // the window buttons' connections. The bar's constructor calls it.
    bool InitWidget();
    virtual bool CreateCtrl() = 0;
    virtual bool CreateLayout() = 0;

    QWidget* ParentWindow() const;
    // The front widget, nHeight pixels high, that carries the controls.
    bool CreateFront(int nHeight);
    // The spacer label on the front and the background image beneath it,
    // nHeight pixels high; the front is raised over the background. Made
    // after the controls, the spacer lies above them: the layout must keep
    // it off the buttons.
    bool CreateBackground(int nHeight);
    // A row with no margins and no gaps; null when it cannot be made.
    static QHBoxLayout* NewTightRow();
    // A window button of nSize x nSize pixels drawn from the dialog images
    // named after strBase ("min", "title_close", ...).
    static QImageButton* MakeTitleButton(QWidget* pParent, const QString& strBase, int nSize);
    // Lays the front over the background, both filling the bar, as the
    // bar's layout; false when it cannot be made.
    bool LayOverBackground();
    // The minimise, close (and maximise) buttons report to this bar.
    bool ConnectWindowButtons();
#ifdef JAS_EDITION_MAIN
    // The maximise button, in its restored look.
    QImageButton* MakeMaxButton(QWidget* pParent, int nSize);
    // Where the window goes when maximised.
    virtual QRect MaximizedGeometry(QScreen* pScreen) const;
#endif

    QPoint m_ptPress;
    bool m_bDrag = false;
    QWidget* m_pFront = nullptr;
    QLabel* m_pSpacer = nullptr;
    QLabel* m_pBackground = nullptr;
    QHBoxLayout* m_pBtnLayout = nullptr;
    QHBoxLayout* m_pMenuLayout = nullptr;
    QGridLayout* m_pRootLayout = nullptr;
    QImageButton* m_pMinBtn = nullptr;
    QImageButton* m_pCloseBtn = nullptr;
#ifdef JAS_EDITION_MAIN
    QImageButton* m_pMaxBtn = nullptr;
    QRect m_rcNormal;
    quint64 m_nMaxCount = 1;
#endif
};
