#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

class QGridLayout;
class QImageButton;
class QLabel;
class QScreen;

// What every title bar of the frameless main window does the same way: it
// reports each button action first with SigTitleButtonClicked (0 maximise,
// 1 restore, 2 minimise, 3 close), minimises or closes the window it sits
// in, and drags that window while the left button is held on the bar. A
// press that lands on one of the window buttons never starts a drag. The
// main program's bars also maximise and restore the window themselves.
class QTitleBarBase : public QWidget
{
    Q_OBJECT
public:
    ~QTitleBarBase() override;

#ifdef JAS_EDITION_MAIN
    // Odd counter: normal; even: maximised (and the counter restarts at 0).
    bool IsMaximized();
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

    QWidget* ParentWindow() const;
    // A window button of nSize x nSize pixels drawn from the dialog images
    // named after strBase ("min", "title_close", ...).
    static QImageButton* MakeTitleButton(QWidget* pParent, const QString& strBase, int nSize);
    // The bar's background image, nHeight pixels high, beneath its controls.
    QLabel* MakeBackground(int nHeight);
    // Lays pFront over pBackground, both filling the bar, as the bar's
    // layout; null when it cannot be made.
    QGridLayout* LayOverBackground(QLabel* pBackground, QWidget* pFront);
    // The minimise, close (and maximise) buttons report to this bar.
    bool ConnectWindowButtons();
#ifdef JAS_EDITION_MAIN
    // The maximise button, in its restored look.
    QImageButton* MakeMaxButton(QWidget* pParent, int nSize);
    // Where the window goes when maximised.
    virtual QRect MaximizedGeometry(QScreen* pScreen) const;
#endif

    QImageButton* m_pMinBtn = nullptr;
    QImageButton* m_pCloseBtn = nullptr;
#ifdef JAS_EDITION_MAIN
    QImageButton* m_pMaxBtn = nullptr;
#endif
    QPoint m_ptPress;
    bool m_bDrag = false;
#ifdef JAS_EDITION_MAIN
    QRect m_rcNormal;
    quint64 m_nMaxCount = 1;
#endif
};
