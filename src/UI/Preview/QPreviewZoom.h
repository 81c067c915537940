// The live view's zoom, pan and pointer arithmetic, apart from any widget or
// camera so that it can be driven alone. It keeps which part of the frame is
// shown (the source rectangle) and where in the preview it goes (the
// destination rectangle), both as fractions of the frame and of the preview.
//
// Rates, fractions and the products that give a zoomed size are
// single-precision, as the renderer takes them: 1920 x 0.55 gives 1056.
// Nothing moves while the frame or the preview has no area, and every edge
// of both rectangles stays a number in [0, 1].
//
// Threads: GUI thread only (owned by QPreviewWidget).
#ifndef QPREVIEWZOOM_H
#define QPREVIEWZOOM_H

#include "JARenderTypes.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <functional>

class QPreviewZoom
{
public:
    enum { ZoomCount = 48, ActualSizeIndex = 17, DragStep = 20 };

    // How the camera turns its picture; NoCamera stands for "no camera to
    // ask", which stops every step that needs one.
    enum Rotation { NoCamera = -1, Upright = 0, HalfTurn, QuarterRight, QuarterLeft };

    static float ZoomRate(int nIndex);
    // A value above 1 becomes 1, below 0 or not a number becomes 0.
    static void CheckDisplayRectValue(float* pValue);
    static void CheckDisplayRect(tagSRRectF& rect);
    static tagSRRectF FullRect() { return tagSRRectF{0.0f, 1.0f, 0.0f, 1.0f}; }
    static tagSRRectF EmptyRect() { return tagSRRectF{0.0f, 0.0f, 0.0f, 0.0f}; }
    // Where the 979 x 721 background picture goes in a preview of that size.
    static QRect BackgroundRect(int nWidth, int nHeight);

    // Called back while the model works (any may be left empty):
    std::function<void(bool, bool)> m_fnZoomState; // zooming in, zooming out possible
    std::function<void()> m_fnZoomInfo;            // the zoom text should be refreshed
    std::function<void()> m_fnSetDisplayRect;      // a fit asks for its rectangles to be applied

    void SetViewSize(int nWidth, int nHeight) { m_nViewWidth = nWidth; m_nViewHeight = nHeight; }
    void SetFrameSize(int nWidth, int nHeight) { m_nFrameWidth = nWidth; m_nFrameHeight = nHeight; }
    // Around a quarter-turn rotation of the camera's picture.
    void ExchangeFrameSize();
    // End of live view: sizes 0, both rectangles all zeros.
    void Reset();
    void SetZoomIndex(int nIndex) { m_nZoomIndex = nIndex; }
    void SetZoomAnchor(QPoint anchor) { m_anchor = anchor; }

    // Frame and preview both have an area.
    bool HasArea() const;
    bool HasFrameSize() const { return m_nFrameWidth > 0 && m_nFrameHeight > 0; }

    // Fits the whole frame, centred; false (nothing changed) without area.
    bool ZoomToFit(bool bEmit);
    // The largest index whose rate is at most fRate.
    void SetZoomInfoByRate(float fRate);
    // The zoom in percent; false while there is no zoomed size.
    bool ZoomPercent(int& nPercent) const;
    // One step about the point p (fractions of the preview); the zoom anchor
    // in preview pixels is set before.
    void ZoomIn(QPointF p, Rotation eRotation);
    void ZoomOut(QPointF p, Rotation eRotation);
    // The rectangles for the current index about p.
    void GenerateDisplayRect(QPointF p, Rotation eRotation);
    // Actual size, centred; a frame that fits is fitted instead. False when
    // nothing changed (no area). The caller applies and, with a camera,
    // exchanges the source pairs for a quarter turn (SwapSourceForRotation).
    bool Resume();
    void SwapSourceForRotation(Rotation eRotation);
    // Keeps the shown part after the preview changed size; false when there
    // was nothing to fit (the caller keeps its resize pending).
    bool FitShownPart();
    // A drag to pos (preview pixels) from the reference point; true when it
    // moved the source rectangle.
    void SetDragReference(QPoint pos) { m_dragRef = pos; }
    bool Drag(QPoint pos, Rotation eRotation);
    // The frame pixel under a preview point; false outside the shown part.
    bool LocateInFrame(QPoint pt, int& nX, int& nY) const;
    // The display window's geometry inside a preview of that size.
    QRect DisplayWindowGeometry(QSize viewSize) const;

    int ZoomIndex() const { return m_nZoomIndex; }
    int ZoomedWidth() const { return m_nZoomedWidth; }
    int ZoomedHeight() const { return m_nZoomedHeight; }
    int FrameWidth() const { return m_nFrameWidth; }
    int FrameHeight() const { return m_nFrameHeight; }
    int ViewWidth() const { return m_nViewWidth; }
    int ViewHeight() const { return m_nViewHeight; }
    bool IsFitMode() const { return m_bFitMode; }
    const tagSRRectF& Source() const { return m_src; }
    const tagSRRectF& Destination() const { return m_dst; }
    QPoint DragReference() const { return m_dragRef; }

private:
    void EmitZoomState(bool bIn, bool bOut) const;
    // Destination of a part of vw x vh pixels fitted into the preview.
    void FitDestination(int nPartWidth, int nPartHeight, int& nShownWidth, int& nShownHeight);
    static void ShiftPair(float& fStart, float& fEnd, float fDelta);
    static void KeepPairInside(float& fStart, float& fEnd);
    static void SwapPairs(tagSRRectF& rect);

    int m_nViewWidth = 0;
    int m_nViewHeight = 0;
    int m_nFrameWidth = 0;
    int m_nFrameHeight = 0;
    int m_nZoomedWidth = 0;
    int m_nZoomedHeight = 0;
    tagSRRectF m_src = FullRect();
    tagSRRectF m_dst = FullRect();
    int m_nZoomIndex = ActualSizeIndex;
    bool m_bFitMode = false;
    QPoint m_anchor;
    QPoint m_dragRef;
};

#endif
