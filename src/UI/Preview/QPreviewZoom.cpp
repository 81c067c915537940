/*
 * Works out which part of the frame a preview shows and where it lands, both as fractions. View
 * size, frame size and anchor are set from outside; fitting and zoom steps turn them into m_src,
 * m_dst and a zoomed size in pixels. Zooming about a point, dragging and locating start from the
 * values the previous step left, so the rectangles and the zoomed size belong together. Results
 * are reported through callbacks; no window or camera is touched here.
 */
#include "QPreviewZoom.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

// The rates must stay in ascending order, because SetZoomInfoByRate walks up the table and stops
// at the first larger one. Entry 17 must stay 1.0, as ActualSizeIndex points at it.
const float kZoomRates[QPreviewZoom::ZoomCount] = {
    0.08f, 0.13f, 0.2f, 0.3f,
    0.35f, 0.4f, 0.45f, 0.5f, 0.55f, 0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 0.95f,
    1.0f,
    1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f, 5.5f, 6.0f, 6.5f, 7.0f, 7.5f, 8.0f,
    8.5f, 9.0f, 9.5f, 10.0f, 10.5f, 11.0f, 11.5f, 12.0f, 12.5f, 13.0f, 13.5f, 14.0f, 14.5f, 15.0f,
    15.5f, 16.0f};

const int kBackgroundWidth = 979;
const int kBackgroundHeight = 721;
const float kBackgroundRatio = 1.3578364f;

// a / b in single precision; 0 when b is 0, so that no infinity is made.
float Ratio(float a, float b)
{
    return b != 0.0f ? a / b : 0.0f;
}

int CeilToInt(float f)
{
    return std::isfinite(f) ? static_cast<int>(std::ceil(f)) : 0;
}

int TruncToInt(float f)
{
    return std::isfinite(f) ? static_cast<int>(f) : 0;
}

bool IsQuarterTurn(QPreviewZoom::Rotation eRotation)
{
    return eRotation == QPreviewZoom::QuarterRight || eRotation == QPreviewZoom::QuarterLeft;
}

} // namespace

float QPreviewZoom::ZoomRate(int nIndex)
{
    if (nIndex < 0)
        nIndex = 0;
    if (nIndex >= ZoomCount)
        nIndex = ZoomCount - 1;
    return kZoomRates[nIndex];
}

void QPreviewZoom::CheckDisplayRectValue(float* pValue)
{
    if (!pValue)
        return;
    if (std::isnan(*pValue) || *pValue < 0.0f)
        *pValue = 0.0f;
    else if (*pValue > 1.0f)
        *pValue = 1.0f;
}

void QPreviewZoom::CheckDisplayRect(tagSRRectF& rect)
{
    CheckDisplayRectValue(&rect.top);
    CheckDisplayRectValue(&rect.bottom);
    CheckDisplayRectValue(&rect.left);
    CheckDisplayRectValue(&rect.right);
}

// A preview of at least 979 x 721 shows the picture unscaled and centred; otherwise it is scaled
// until the tighter side is filled. For 800 x 600 the width rate 0.817 is below the height rate
// 0.832, so the height becomes 800 / 1.3578 = 589 and the top margin 5.
QRect QPreviewZoom::BackgroundRect(int nWidth, int nHeight)
{
    if (nWidth > kBackgroundWidth - 1 && nHeight > kBackgroundHeight - 1)
        return QRect((nWidth - kBackgroundWidth) / 2, (nHeight - kBackgroundHeight) / 2, kBackgroundWidth,
                     kBackgroundHeight);
    const float fWidthRate = float(nWidth) / float(kBackgroundWidth);
    const float fHeightRate = float(nHeight) / float(kBackgroundHeight);
    if (fWidthRate > fHeightRate) {
        const int nShown = TruncToInt(float(nHeight) * kBackgroundRatio);
        return QRect((nWidth - nShown) / 2, 0, nShown, nHeight);
    }
    const int nShown = TruncToInt(float(nWidth) / kBackgroundRatio);
    return QRect(0, (nHeight - nShown) / 2, nWidth, nShown);
}

void QPreviewZoom::ExchangeFrameSize()
{
    std::swap(m_nFrameWidth, m_nFrameHeight);
}

// View size, zoom index, anchor and fit mode keep their values. With a frame size of 0 HasArea is
// false, so fitting, dragging and locating do nothing until a new size is set.
void QPreviewZoom::Reset()
{
    m_nZoomedWidth = m_nZoomedHeight = 0;
    m_nFrameWidth = m_nFrameHeight = 0;
    m_src = EmptyRect();
    m_dst = EmptyRect();
}

bool QPreviewZoom::HasArea() const
{
    return HasFrameSize() && m_nViewWidth > 0 && m_nViewHeight > 0;
}

void QPreviewZoom::EmitZoomState(bool bIn, bool bOut) const
{
    if (m_fnZoomState)
        m_fnZoomState(bIn, bOut);
}

// Fills the width first and falls back to the height when that would be too tall. 1920 x 1080 in
// 800 x 600 gets h = 800 * 1080 / 1920 = 450, leaving 75 pixels above, so m_dst runs from 0.125 to
// 0.875 vertically. The part's sides and the preview's are divisors and must be above 0; the
// callers check this.
void QPreviewZoom::FitDestination(int nPartWidth, int nPartHeight, int& nShownWidth, int& nShownHeight)
{
    const int64_t W = m_nViewWidth;
    const int64_t H = m_nViewHeight;
    int64_t h = W * nPartHeight / nPartWidth;
    int64_t w = 0;
    int64_t nLeft = 0;
    int64_t nTop = 0;
    if (H < h) {
        h = H;
        w = int64_t(nPartWidth) * H / nPartHeight;
        nLeft = std::llabs(W - w) >> 1;
    } else {
        w = W;
        nTop = std::llabs(H - h) >> 1;
    }
    m_dst.left = float(nLeft) / float(W);
    m_dst.right = m_dst.left + float(w) / float(W);
    m_dst.top = float(nTop) / float(H);
    m_dst.bottom = m_dst.top + float(h) / float(H);
    CheckDisplayRectValue(&m_dst.left);
    CheckDisplayRectValue(&m_dst.right);
    CheckDisplayRectValue(&m_dst.top);
    CheckDisplayRectValue(&m_dst.bottom);
    nShownWidth = static_cast<int>(w);
    nShownHeight = static_cast<int>(h);
}

bool QPreviewZoom::ZoomToFit(bool bEmit)
{
    if (!HasArea())
        return false;
    m_src = FullRect();
    int w = 0;
    int h = 0;
    FitDestination(m_nFrameWidth, m_nFrameHeight, w, h);
    // Runs before the zoomed size, index and fit flag are updated: a handler that reads them here
    // gets the old values, but new rectangles.
    if (bEmit && m_fnSetDisplayRect)
        m_fnSetDisplayRect();
    m_nZoomedWidth = CeilToInt((m_dst.right - m_dst.left) * float(m_nViewWidth));
    m_nZoomedHeight = CeilToInt((m_dst.bottom - m_dst.top) * float(m_nViewHeight));
    // Gives the next step its starting point, the table entry at or below the fitted rate: 800 /
    // 1920 = 0.417 selects index 5 (0.4), and ZoomIn goes on to 0.45.
    SetZoomInfoByRate(Ratio(float(m_nZoomedWidth), float(m_nFrameWidth)));
    if (m_fnZoomInfo)
        m_fnZoomInfo();
    m_bFitMode = true;
    EmitZoomState(true, false);
    return true;
}

void QPreviewZoom::SetZoomInfoByRate(float fRate)
{
    // Not a number counts as the smallest rate.
    if (!(fRate >= kZoomRates[0])) {
        m_nZoomIndex = 0;
        return;
    }
    int nIndex = 0;
    while (nIndex + 1 < ZoomCount && kZoomRates[nIndex + 1] <= fRate)
        ++nIndex;
    m_nZoomIndex = nIndex;
}

bool QPreviewZoom::ZoomPercent(int& nPercent) const
{
    if (m_nZoomedWidth == 0 || m_nZoomedHeight == 0 || m_nFrameWidth == 0)
        return false;
    const float fPercent = float(m_nZoomedWidth) / float(m_nFrameWidth) * 100.0f;
    nPercent = TruncToInt(fPercent + 0.5f);
    return true;
}

// The state is reported from the stepped index before clamping, so reaching 47 or trying to pass
// it reports the end of zooming in. If the new size still fits the preview, ZoomToFit sends its
// own report later, which replaces this one.
void QPreviewZoom::ZoomIn(QPointF p, Rotation eRotation)
{
    ++m_nZoomIndex;
    if (m_nZoomIndex <= ZoomCount - 2)
        EmitZoomState(true, true);
    else
        EmitZoomState(false, true);
    if (m_nZoomIndex > ZoomCount - 1)
        m_nZoomIndex = ZoomCount - 1;
    GenerateDisplayRect(p, eRotation);
}

void QPreviewZoom::ZoomOut(QPointF p, Rotation eRotation)
{
    const float k = ZoomRate(m_nZoomIndex);
    // Once the current size fits the preview, the index stays. A fitted 1920 x 1080 in 800 x 600
    // is at index 5, where 768 x 432 fits, so the step ends here.
    if (TruncToInt(float(m_nFrameWidth) * k) <= m_nViewWidth && TruncToInt(float(m_nFrameHeight) * k) <= m_nViewHeight) {
        EmitZoomState(true, false);
        return;
    }
    --m_nZoomIndex;
    if (m_nZoomIndex <= 0)
        EmitZoomState(true, false);
    else
        EmitZoomState(true, true);
    if (m_nZoomIndex < 0)
        m_nZoomIndex = 0;
    GenerateDisplayRect(p, eRotation);
}

void QPreviewZoom::SwapPairs(tagSRRectF& rect)
{
    std::swap(rect.top, rect.left);
    std::swap(rect.bottom, rect.right);
}

void QPreviewZoom::SwapSourceForRotation(Rotation eRotation)
{
    if (IsQuarterTurn(eRotation))
        SwapPairs(m_src);
}

// Slides the range back into [0, 1] with its length kept: -0.1 to 0.4 becomes 0 to 0.5. A range
// longer than 1 is cut by the final checks.
void QPreviewZoom::KeepPairInside(float& fStart, float& fEnd)
{
    if (fStart < 0.0f) {
        fEnd += -fStart;
        fStart = 0.0f;
    }
    if (fEnd > 1.0f) {
        fStart -= fEnd - 1.0f;
        fEnd = 1.0f;
    }
    CheckDisplayRectValue(&fStart);
    CheckDisplayRectValue(&fEnd);
}

void QPreviewZoom::GenerateDisplayRect(QPointF p, Rotation eRotation)
{
    if (eRotation == NoCamera || !HasArea())
        return;
    const int W = m_nViewWidth;
    const int H = m_nViewHeight;
    const bool bQuarter = IsQuarterTurn(eRotation);
    // For a quarter turn m_src is stored with its pairs exchanged. The work below is in preview
    // axes, so they are swapped here and swapped back on the way out.
    if (bQuarter)
        SwapPairs(m_src);

    // The frame point under the anchor, with the zoomed size before the step.
    int px = TruncToInt((float(p.x()) - m_dst.left) * float(W));
    int py = TruncToInt((float(p.y()) - m_dst.top) * float(H));
    px = qBound(0, px, W);
    py = qBound(0, py, H);
    // vx and vy are frame fractions. They depend on the old rectangles and zoomed size, so they
    // must be taken before those are overwritten below.
    const float vx = m_src.left + Ratio(float(px), float(m_nZoomedWidth));
    const float vy = m_src.top + Ratio(float(py), float(m_nZoomedHeight));

    const float k = ZoomRate(m_nZoomIndex);
    m_nZoomedWidth = CeilToInt(float(m_nFrameWidth) * k);
    m_nZoomedHeight = CeilToInt(float(m_nFrameHeight) * k);
    const int Zw = m_nZoomedWidth;
    const int Zh = m_nZoomedHeight;

    if (Zh <= H && Zw <= W) {
        // Smaller than the preview at this rate: the fit shows it, and the
        // index stays where the step put it.
        if (bQuarter)
            SwapPairs(m_src);
        const int nIndex = m_nZoomIndex;
        ZoomToFit(false);
        m_nZoomIndex = nIndex;
        return;
    }

    m_src = EmptyRect();
    m_dst = EmptyRect();
    const float ax = float(m_anchor.x());
    const float ay = float(m_anchor.y());
    if (Zw > W) {
        // Places vx at ax pixels from the preview's left edge, so the picture grows around the
        // anchor. With Zw = 1056, W = 800, ax = 400 and vx = 0.5 the range is 0.121 to 0.879. Near
        // a frame border KeepPairInside slides it and the point leaves the anchor.
        m_src.left = vx - ax / float(Zw);
        m_src.right = vx + float(W - m_anchor.x()) / float(Zw);
        KeepPairInside(m_src.left, m_src.right);
    } else {
        m_src.left = 0.0f;
        m_src.right = 1.0f;
    }
    if (Zh > H) {
        m_src.top = vy - ay / float(Zh);
        m_src.bottom = vy + float(H - m_anchor.y()) / float(Zh);
        KeepPairInside(m_src.top, m_src.bottom);
    } else {
        m_src.top = 0.0f;
        m_src.bottom = 1.0f;
    }
    if (bQuarter)
        SwapPairs(m_src);

    if (Zw > W && Zh > H) {
        m_dst = FullRect();
    } else if (Zw > W) {
        m_dst.left = 0.0f;
        m_dst.right = 1.0f;
        // The side that fits becomes a centred band: Zh = 594 in H = 600 gives 0.005 to 0.995.
        m_dst.top = (1.0f - float(Zh) / float(H)) / 2.0f;
        m_dst.bottom = 1.0f - m_dst.top;
    } else {
        m_dst.top = 0.0f;
        m_dst.bottom = 1.0f;
        m_dst.left = (1.0f - float(Zw) / float(W)) / 2.0f;
        m_dst.right = 1.0f - m_dst.left;
    }
    CheckDisplayRect(m_dst);
    m_bFitMode = false;
}

bool QPreviewZoom::Resume()
{
    if (!HasArea())
        return false;
    const int W = m_nViewWidth;
    const int H = m_nViewHeight;
    m_nZoomIndex = ActualSizeIndex;
    m_nZoomedWidth = TruncToInt(float(m_nFrameWidth) * 1.0f);
    m_nZoomedHeight = TruncToInt(float(m_nFrameHeight) * 1.0f);
    const int Zw = m_nZoomedWidth;
    const int Zh = m_nZoomedHeight;
    if (Zh <= H && Zw <= W)
        return ZoomToFit(false);

    m_src = EmptyRect();
    m_dst = EmptyRect();
    const float fw = float(W) / float(Zw);
    const float fh = float(H) / float(Zh);
    // Takes the middle of the frame: W = 800 of Zw = 1920 shows 0.417 of it, from 0.292 to 0.708.
    auto centre = [](float fShown, float& fStart, float& fEnd) {
        fStart = (1.0f - fShown) / 2.0f;
        CheckDisplayRectValue(&fStart);
        fEnd = fStart + fShown;
        CheckDisplayRectValue(&fEnd);
    };
    auto band = [](float fShown, float& fStart, float& fEnd) {
        fStart = (1.0f - fShown) / 2.0f;
        CheckDisplayRectValue(&fStart);
        fEnd = 1.0f - fStart;
        CheckDisplayRectValue(&fEnd);
    };
    if (Zw > W && Zh > H) {
        m_dst = FullRect();
        centre(fw, m_src.left, m_src.right);
        centre(fh, m_src.top, m_src.bottom);
    } else if (Zw > W) {
        m_dst.left = 0.0f;
        m_dst.right = 1.0f;
        band(float(Zh) / float(H), m_dst.top, m_dst.bottom);
        centre(fw, m_src.left, m_src.right);
        m_src.top = 0.0f;
        m_src.bottom = 1.0f;
    } else {
        m_dst.top = 0.0f;
        m_dst.bottom = 1.0f;
        band(float(Zw) / float(W), m_dst.left, m_dst.right);
        m_src.left = 0.0f;
        m_src.right = 1.0f;
        centre(fh, m_src.top, m_src.bottom);
    }
    m_bFitMode = false;
    return true;
}

// Recomputes m_dst alone; m_src, zoomed size and index stay. A shown part that comes out at 0
// pixels is refused, because FitDestination divides by its sides.
bool QPreviewZoom::FitShownPart()
{
    if (!HasArea())
        return false;
    const int vw = TruncToInt((m_src.right - m_src.left) * float(m_nFrameWidth));
    const int vh = TruncToInt((m_src.bottom - m_src.top) * float(m_nFrameHeight));
    if (vw <= 0 || vh <= 0)
        return false;
    int w = 0;
    int h = 0;
    FitDestination(vw, vh, w, h);
    return true;
}

// Moves both ends by the same amount, at a border by just what is left, so the shown size does not
// change: 0.6 to 0.9 moved by 0.2 stops at 0.7 to 1.0.
void QPreviewZoom::ShiftPair(float& fStart, float& fEnd, float fDelta)
{
    if (fDelta >= 0.0f) {
        if (fEnd + fDelta > 1.0f) {
            fStart += 1.0f - fEnd;
            fEnd = 1.0f;
        } else {
            fStart += fDelta;
            fEnd += fDelta;
        }
    } else {
        if (fStart + fDelta < 0.0f) {
            fEnd -= fStart;
            fStart = 0.0f;
        } else {
            fStart += fDelta;
            fEnd += fDelta;
        }
    }
}

bool QPreviewZoom::Drag(QPoint pos, Rotation eRotation)
{
    if (eRotation == NoCamera || !HasArea() || m_nZoomedWidth <= 0 || m_nZoomedHeight <= 0)
        return false;
    const int dx = m_dragRef.x() - pos.x();
    const int dy = m_dragRef.y() - pos.y();
    // The reference point stays put until one axis reaches 20 pixels, so small moves add up
    // instead of being lost.
    if (std::abs(dx) < DragStep && std::abs(dy) < DragStep)
        return false;
    m_dragRef = pos;
    const float fx = float(dx) / float(m_nZoomedWidth);
    const float fy = -float(dy) / float(m_nZoomedHeight);
    float fHorizontal = 0.0f;
    float fVertical = 0.0f;
    // dx is positive when the pointer goes left, which moves the upright source range right: the
    // picture follows the pointer. 100 pixels at a zoomed width of 1056 shift it by 0.095. A half
    // turn reverses both directions; a quarter turn exchanges the axes.
    switch (eRotation) {
    case Upright:
        fHorizontal = fx;
        fVertical = -fy;
        break;
    case HalfTurn:
        fHorizontal = -fx;
        fVertical = fy;
        break;
    case QuarterRight:
        fHorizontal = -fy;
        fVertical = -fx;
        break;
    default:
        fHorizontal = fy;
        fVertical = fx;
        break;
    }
    ShiftPair(m_src.left, m_src.right, fHorizontal);
    ShiftPair(m_src.top, m_src.bottom, fVertical);
    return true;
}

bool QPreviewZoom::LocateInFrame(QPoint pt, int& nX, int& nY) const
{
    if (!HasArea() || m_nZoomedWidth <= 0 || m_nZoomedHeight <= 0)
        return false;
    const float W = float(m_nViewWidth);
    const float H = float(m_nViewHeight);
    const float px = float(pt.x()) / W;
    const float py = float(pt.y()) / H;
    if (px < m_dst.left || px > m_dst.right || py < m_dst.top || py > m_dst.bottom)
        return false;
    // Adds the hidden part on the left to the distance inside the shown picture, in zoomed pixels.
    // At x = 400 with m_dst.left = 0, a zoomed width of 1056 and m_src.left = 0.1212 this is 400 +
    // 128 = 528, and 528 / 1056 * 1920 gives column 960.
    const int zx = TruncToInt((px - m_dst.left) * W + float(m_nZoomedWidth) * m_src.left);
    const int zy = TruncToInt((py - m_dst.top) * H + float(m_nZoomedHeight) * m_src.top);
    nX = TruncToInt(float(zx) / float(m_nZoomedWidth) * float(m_nFrameWidth));
    nY = TruncToInt(float(zy) / float(m_nZoomedHeight) * float(m_nFrameHeight));
    return true;
}

// Takes just the extent of m_dst and centres it, which matches because fits and zoom steps place
// m_dst centred. After Reset the size is 0 x 0.
QRect QPreviewZoom::DisplayWindowGeometry(QSize viewSize) const
{
    const int RW = qMax(0, viewSize.width());
    const int RH = qMax(0, viewSize.height());
    const int w = qBound(0, CeilToInt((m_dst.right - m_dst.left) * float(RW)), RW);
    const int h = qBound(0, CeilToInt((m_dst.bottom - m_dst.top) * float(RH)), RH);
    return QRect((RW - w) / 2, (RH - h) / 2, w, h);
}
