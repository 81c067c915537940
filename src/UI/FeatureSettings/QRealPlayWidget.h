// A drag-rectangle area that reports a rectangle in normalised coordinates;
// part of the software white-balance panel.
#ifndef QREALPLAYWIDGET_H
#define QREALPLAYWIDGET_H

#include <QWidget>

// Holds a rectangle as four normalised edges plus its width and height, and moves it with the left
// mouse button. The setters and the mouse handlers share these fields, and the signal reports an
// edge after a drag step. The right and bottom setters refresh the stored size, so they belong
// after the left and top ones.
class QRealPlayWidget : public QWidget
{
    Q_OBJECT

public:
    QRealPlayWidget(QWidget* parent, int nWidth, int nHeight);
    ~QRealPlayWidget() override;

    bool InitWidget();
    bool CreatCtrls() { return true; }
    bool InitSlots() { return true; }
    bool InitLayout() { return true; }
    void Release() {}

    void UpdateDrawRectLeft(float const& f);
    void UpdateDrawRectTop(float const& f);
    void UpdateDrawRectRight(float const& f);
    void UpdateDrawRectBottom(float const& f);
    void JudgePointInLeftLine(float const& f);
    void JudgePointInRightLine(float const& f);
    void JudgePointInTopLine(float const& f);
    void JudgePointInBottomLine(float const& f);
    static float CheckPosValue(float const& f);
    void UpdateLeftInc(float const& f);
    void UpdateTopInc(float const& f);

    float Left() const { return m_fLeft; }
    float Top() const { return m_fTop; }
    float Right() const { return m_fRight; }
    float Bottom() const { return m_fBottom; }

signals:
    // nDirection is 1 for left, 2 for top, 3 for right and 4 for bottom.
    void SigDirectDiff(int nDirection, float fDiff);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_nWidth = 1;
    int m_nHeight = 1;
    // Starts as the full area, which leaves a drag no room until a smaller rectangle is set.
    float m_fLeft = 0, m_fTop = 0, m_fRight = 1, m_fBottom = 1, m_fWidth = 1, m_fHeight = 1;
    float m_fMarginX = 0, m_fMarginY = 0;
    QPoint m_lastPos;
    QPoint m_releasePos;
    bool m_bTracking = false;
    // Set by a left press inside the rectangle and cleared on release; moves shift nothing while
    // it is false.
    bool m_bInside = false;
    bool m_bLeftHit = false, m_bRightHit = false, m_bTopHit = false, m_bBottomHit = false;
    float m_fLeftInc = 0, m_fTopInc = 0;
};

#endif
