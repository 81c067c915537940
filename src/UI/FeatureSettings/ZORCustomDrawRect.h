// A small picture of the camera's full sensor: the current area is drawn as
// a rectangle, and the user can draw a new one with the mouse. Keeps the
// rectangle in sensor pixels; never touches the camera.
#ifndef ZORCUSTOMDRAWRECT_H
#define ZORCUSTOMDRAWRECT_H

#include <QColor>
#include <QRect>
#include <QWidget>

class QPainter;
class ZORCustomDrawRect;

// State and helpers of one ZORCustomDrawRect: the size limits, the current rectangle, the two drag
// points and the colours live here, while events and signals stay in the widget class.
class ZORCustomDrawRectPrivate
{
public:
    // Takes just the owner; the other fields start from their initialisers below, so both maxima
    // are -1 until limits are set.
    explicit ZORCustomDrawRectPrivate(ZORCustomDrawRect* pOwner) : m_pOwner(pOwner) {}

    int actual2VirtualValue(int nValue, bool bHorizontal) const;
    int virtual2ActualValue(int nValue, bool bHorizontal) const;
    void paintMainWidget(QPainter* pPainter);
    void paintRect(QPainter* pPainter);
    void paintDragRect(QPainter* pPainter);
    bool isValidInput(int nX, int nY, int nWidth, int nHeight) const;
    int GetValidOffsetX(int nX, int nWidth) const;
    int GetValidOffsetY(int nY, int nHeight) const;
    // Not const, unlike the conversions and checks above, so a call may change the stored state.
    QRect createDragRect();
    void saveDragRect();

    bool m_bPressed = false;
    int m_nMaxHeight = -1;
    int m_nMaxWidth = -1;
    int m_nCurHeight = 0;
    int m_nCurWidth = 0;
    int m_nCurXOffset = 0;
    int m_nCurYOffset = 0;
    int m_nBorderWidth = 2;
    // A drag can run up or to the left, so the end point may be smaller than the start point.
    int m_nStartX = 0;
    int m_nStartY = 0;
    int m_nEndX = 0;
    int m_nEndY = 0;
    QColor m_backgroundColor = Qt::gray;
    QColor m_rectColor = Qt::green;
    QColor m_dragColor = Qt::red;
    ZORCustomDrawRect* m_pOwner = nullptr;
};

class ZORCustomDrawRect : public QWidget
{
    Q_OBJECT

public:
    ZORCustomDrawRect(int nMaxWidth, int nMaxHeight, QWidget* parent = nullptr);
    ~ZORCustomDrawRect() override;

    void setMaxValue(int nMaxWidth, int nMaxHeight);
    // Returns a bool where the QRect overload returns nothing, so a caller that needs the outcome
    // has to use this form.
    bool setCurrentRect(int nX, int nY, int nWidth, int nHeight);
    void setCurrentRect(const QRect& rect);
    void setCurrentXOffset(int nX);
    void setCurrentYOffset(int nY);
    void setCurrentWidth(int nWidth);
    void setCurrentHeight(int nHeight);
    QRect getCurrentRect() const;
    void setBackgroundColor(const QColor& color);
    void setRectColor(const QColor& color);
    void setDragColor(const QColor& color);
    void setRectBorderWidth(int nWidth);

signals:
    // Carries no values, so a receiver asks getCurrentRect() for the rectangle; SigUpdateParam
    // passes the four numbers itself.
    void SigCurrentRectChange();
    void SigUpdateParam(int nX, int nY, int nWidth, int nHeight);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ZORCustomDrawRectPrivate* d = nullptr;
};

#endif
