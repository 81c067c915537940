/*
 * Shows a lookup-table curve in a 320-pixel plot and lets the mouse edit it in one of three
 * styles: 0 for five handles joined by straight lines, 1 for three handles shaping a smooth curve,
 * 2 for freehand drawing. SetLUTInfo derives separate working data for each style from the source
 * points, so switching styles keeps the edits of the others. Mouse positions are converted to plot
 * coordinates, origin at the lower left, before they touch that data. paintEvent draws through the
 * matching transform, which InitBackground sets, and GetSettinngPoints expands the current style
 * into points for the caller.
 */
#include "QLUTDrawWidget.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QTransform>

#include <cstdio>
#include <cstdlib>

namespace {

const QColor kBlue(51, 153, 255);
// Columns of the five fold handles, used as indexes into m_sourcePoints. The last one, 319, needs
// a source of at least 320 points.
constexpr int kFoldColumns[5] = {0, 79, 159, 239, 319};

// The square cap makes a single drawn point a filled square of the pen's width, which is how the
// handles become visible.
QPen CurvePen(const QColor& color, int nWidth, Qt::PenStyle eStyle = Qt::SolidLine)
{
    return QPen(QBrush(color), nWidth, eStyle, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

// The free-point array is owned by the widget and always holds kPointCount entries, all (0, 0)
// until a curve is loaded.
QLUTDrawWidget::QLUTDrawWidget(QWidget* parent)
    : QWidget(parent)
    , m_pFreePoints(new QPoint[kPointCount])
{
    InitWidget();
}

QLUTDrawWidget::~QLUTDrawWidget()
{
    delete[] m_pFreePoints;
}

bool QLUTDrawWidget::InitWidget()
{
    // The margins in ChangeToLogcalPoint, InitBackground and AxisLabels are fixed numbers for this
    // size, so they must change together with it.
    setFixedSize(400, 400);
    return true;
}

// Loads a curve. The points must already be in plot coordinates, since they are drawn without
// scaling; the two maxima serve only the axis numbers and the tooltip. A wrong point count returns
// false and changes nothing.
bool QLUTDrawWidget::SetLUTInfo(int nIndexMax, int nValueMax, QVector<QPoint> points, int nStyle)
{
    if (points.size() != kPointCount)
        return false;
    m_nIndexMax = nIndexMax;
    m_nValueMax = nValueMax;
    m_nLineStyle = nStyle;
    // A zero maximum ends the call before the divisions below; the earlier curves and scales stay
    // as they were.
    if (nIndexMax == 0 || nValueMax == 0)
        return true;
    // Plot pixels per table step, which mouseMoveEvent divides by. For a maximum of 4095 the scale
    // is about 0.078, so plot column 160 reads as index 2047.
    m_fxScale = 320.0f / float(nIndexMax);
    m_fyScale = 320.0f / float(nValueMax);
    // Must come before the three calls below, which all take their points from m_sourcePoints.
    m_sourcePoints = points;
    GetFreePoints();
    GetFlodLineVector();
    GetSmoothLineVector();
    update();
    return true;
}

void QLUTDrawWidget::SetDrawLineChanged(int nStyle)
{
    m_nLineStyle = nStyle;
    update();
}

// Puts all three styles back on the diagonal y = x but leaves m_sourcePoints alone. The smooth and
// free data are reset only once a source has been loaded.
void QLUTDrawWidget::ClearDraw()
{
    m_foldPoints.clear();
    for (int c : kFoldColumns)
        m_foldPoints.append(QPoint(c, c));
    const int n = m_sourcePoints.size();
    if (n > 0) {
        m_smoothPoints.clear();
        m_smoothPoints << QPoint(0, 0) << QPoint(n / 2, n / 2) << QPoint(319, 319);
    }
    ClearFreePoints();
    update();
}

void QLUTDrawWidget::ClearFreePoints()
{
    const int n = qMin(m_sourcePoints.size(), kPointCount);
    for (int i = 0; i < n; ++i)
        m_pFreePoints[i] = QPoint(i, i);
}

void QLUTDrawWidget::GetFreePoints()
{
    for (int i = 0; i < kPointCount && i < m_sourcePoints.size(); ++i)
        m_pFreePoints[i] = m_sourcePoints[i];
}

void QLUTDrawWidget::GetFlodLineVector()
{
    m_foldPoints.clear();
    for (int c : kFoldColumns)
        m_foldPoints.append(m_sourcePoints[c]);
}

void QLUTDrawWidget::GetSmoothLineVector()
{
    if (m_sourcePoints.isEmpty())
        return;
    m_smoothPoints.clear();
    // The first, middle and last source points become the three handles; with 320 points the
    // middle one is index 160.
    m_smoothPoints << m_sourcePoints[0] << m_sourcePoints[m_sourcePoints.size() / 2] << m_sourcePoints[319];
}

// Appends the points of the current style without clearing the list first, so the caller should
// pass an empty one. An unknown style adds nothing.
void QLUTDrawWidget::GetSettinngPoints(QVector<QPoint>& points)
{
    switch (m_nLineStyle) {
    case 0:
        GetSettingFoldPoints(points);
        break;
    case 1:
        GetSettingSmoothPoints(points);
        break;
    case 2:
        GetSettingFreePoints(points);
        break;
    default:
        break;
    }
}

void QLUTDrawWidget::GetSettingFoldPoints(QVector<QPoint>& points)
{
    if (m_foldPoints.isEmpty())
        return;
    points.append(m_foldPoints.first());
    for (int i = 0; i + 1 < m_foldPoints.size(); ++i) {
        const QPoint p0 = m_foldPoints[i];
        const QPoint p1 = m_foldPoints[i + 1];
        // Handles that share a column or run backwards are skipped, which also keeps the slope
        // from dividing by zero.
        if (p1.x() <= p0.x())
            continue;
        const float fSlope = float(p1.y() - p0.y()) / float(p1.x() - p0.x());
        const float fOffset = float(p0.y()) - float(p0.x()) * fSlope;
        // Starts one past p0 because the previous segment, or the first append, already added it.
        // Handles at columns 0, 79, 159, 239 and 319 thus give 1 + 79 + 80 + 80 + 80 = 320 points.
        // From (0, 0) to (79, 158) the slope is 2, so column 40 gets 80.
        for (int x = p0.x() + 1; x <= p1.x(); ++x)
            points.append(QPoint(x, int(fSlope * float(x) + fOffset)));
    }
}

void QLUTDrawWidget::GetSettingSmoothPoints(QVector<QPoint>& points)
{
    if (m_smoothPoints.size() != 3)
        return;
    Point2D ctrl[3];
    for (int i = 0; i < 3; ++i) {
        ctrl[i].x = m_smoothPoints[i].x();
        ctrl[i].y = m_smoothPoints[i].y();
    }
    Point2D out[kPointCount];
    ComputeBezier(ctrl, 3, out, kPointCount);
    for (const Point2D& p : out)
        points.append(QPoint(int(p.x), int(p.y)));
}

void QLUTDrawWidget::GetSettingFreePoints(QVector<QPoint>& points)
{
    for (int i = 0; i < kPointCount; ++i)
        points.append(m_pFreePoints[i]);
}

// Quadratic Bezier by repeated interpolation: one point on each control leg, then one between
// those two. With heights 0, 100, 100 and t = 0.5 the legs give 50 and 100, and the result is 75.
Point2D QLUTDrawWidget::PointOnSquareBezier(Point2D* c, double t)
{
    Point2D q0{c[0].x + (c[1].x - c[0].x) * t, c[0].y + (c[1].y - c[0].y) * t};
    Point2D q1{c[1].x + (c[2].x - c[1].x) * t, c[1].y + (c[2].y - c[1].y) * t};
    return Point2D{q0.x + (q1.x - q0.x) * t, q0.y + (q1.y - q0.y) * t};
}

// Runs a smooth curve through all three handles by joining two quadratic pieces at the middle one.
// Each piece fills nOut / 2 entries, so an odd nOut leaves its last entry unwritten.
void QLUTDrawWidget::ComputeBezier(Point2D* pCtrl, int nCtrl, Point2D* pOut, int nOut)
{
    if (!pCtrl) {
        std::printf("p2InitPoints is NULL!\n");
        return;
    }
    if (nCtrl < 3 || !pOut || nOut < 2)
        return;
    const int h = nOut / 2;
    const double fStep = 1.0 / h;
    // The inner control of each piece has the middle handle's height, so both pieces are level
    // where they meet and no kink appears. It lies halfway in x, which spaces the samples evenly.
    // For handles (0, 0), (160, 160), (319, 319) the first inner control is (80, 160), and t = 0.5
    // gives (80, 120).
    Point2D a[3] = {pCtrl[0], {(pCtrl[0].x + pCtrl[1].x) * 0.5, pCtrl[1].y}, pCtrl[1]};
    Point2D b[3] = {pCtrl[1], {(pCtrl[1].x + pCtrl[2].x) * 0.5, pCtrl[1].y}, pCtrl[2]};
    for (int i = 0; i < h; ++i) {
        pOut[i] = PointOnSquareBezier(a, i * fStep);
        pOut[h + i] = PointOnSquareBezier(b, i * fStep);
    }
}

void QLUTDrawWidget::ChangeToLogcalPoint(QPoint& pt)
{
    // Inverse of the transform InitBackground sets: widget point (40, 360) becomes (0, 0) and
    // (200, 200) becomes (160, 160), with y growing upwards.
    pt = QPoint(pt.x() - 40, 360 - pt.y());
}

bool QLUTDrawWidget::IsFlodPointSelected(QPoint pt, int& nIndex)
{
    for (int i = 0; i < m_foldPoints.size(); ++i) {
        // A press within 9 pixels of a handle in both directions counts as a hit; the first match
        // wins.
        if (std::abs(m_foldPoints[i].x() - pt.x()) <= 9 && std::abs(m_foldPoints[i].y() - pt.y()) <= 9) {
            nIndex = i;
            return true;
        }
    }
    return false;
}

bool QLUTDrawWidget::IsSmoothPointSelected(QPoint pt, int& nIndex)
{
    for (int i = 0; i < m_smoothPoints.size(); ++i) {
        if (std::abs(m_smoothPoints[i].x() - pt.x()) <= 9 && std::abs(m_smoothPoints[i].y() - pt.y()) <= 9) {
            nIndex = i;
            return true;
        }
    }
    return false;
}

bool QLUTDrawWidget::CheckPointInArea(QPoint pt)
{
    // Includes 320, one past the last column drawn, so code that indexes by x must still check its
    // range, as ChangedFreePoint does.
    return pt.x() >= 0 && pt.x() <= 320 && pt.y() >= 0 && pt.y() <= 320;
}

bool QLUTDrawWidget::CheckPointInVArea(QPoint pt, QPoint held)
{
    // The release must stay within 4 columns of the handle. A handle at column 79 accepts columns
    // 75 to 83 and otherwise keeps its place.
    return std::abs(pt.x() - held.x()) <= 4;
}

bool QLUTDrawWidget::CheckFlodPointUsable(QPoint pt, int nIndex)
{
    return nIndex >= 0 && nIndex < m_foldPoints.size() && CheckPointInArea(pt) &&
           CheckPointInVArea(pt, m_foldPoints[nIndex]);
}

bool QLUTDrawWidget::CheckSmoothPointUsable(QPoint pt, int nIndex)
{
    return nIndex >= 0 && nIndex < m_smoothPoints.size() && CheckPointInArea(pt) &&
           CheckPointInVArea(pt, m_smoothPoints[nIndex]);
}

void QLUTDrawWidget::ChangeFoldPoint(QPoint pt, int nIndex)
{
    if (CheckFlodPointUsable(pt, nIndex))
        m_foldPoints[nIndex].setY(pt.y());
}

void QLUTDrawWidget::ChangeSmoothPoint(QPoint pt, int nIndex)
{
    if (CheckSmoothPointUsable(pt, nIndex))
        m_smoothPoints[nIndex].setY(pt.y());
}

void QLUTDrawWidget::ChangedFreePoint(QPoint pt)
{
    // Paints a strip seven columns wide at one height and drops columns outside the array: x = 1
    // writes columns 0 to 4. Each entry's x stays equal to its index.
    for (int i = pt.x() - 3; i <= pt.x() + 3; ++i) {
        if (i >= 0 && i < kPointCount)
            m_pFreePoints[i] = QPoint(i, pt.y());
    }
}

void QLUTDrawWidget::mousePressEvent(QMouseEvent* event)
{
    QPoint pt = event->pos();
    ChangeToLogcalPoint(pt);
    if (m_nLineStyle == 0 || m_nLineStyle == 1) {
        int nIndex = 0;
        const bool bHit = m_nLineStyle == 0 ? IsFlodPointSelected(pt, nIndex) : IsSmoothPointSelected(pt, nIndex);
        if (bHit) {
            m_nHeldIndex = nIndex;
            // A copy of the handle as it was at the press, used to place the guide line.
            m_heldPoint = m_nLineStyle == 0 ? m_foldPoints[nIndex] : m_smoothPoints[nIndex];
            m_bPressed = true;
            m_bShowGuide = true;
        }
    } else if (m_nLineStyle == 2) {
        // Freehand drawing only arms here; the points change on the following moves, so a click
        // without movement edits nothing.
        m_bPressed = true;
    }
}

void QLUTDrawWidget::mouseMoveEvent(QMouseEvent* event)
{
    QPoint pt = event->pos();
    ChangeToLogcalPoint(pt);
    // Before the first curve the scales are 0: show the plot position.
    const int nIndex = m_fxScale > 0.0f ? int(float(pt.x()) / m_fxScale) : pt.x();
    const int nValue = m_fyScale > 0.0f ? int(float(pt.y()) / m_fyScale) : pt.y();
    QToolTip::showText(event->globalPos(), QStringLiteral("%1,%2").arg(nIndex).arg(nValue), this);
    if (m_nLineStyle == 0 || m_nLineStyle == 1) {
        // Dragging a handle only repaints. Its new height is taken at release, so the curve keeps
        // its shape until then.
        update();
    } else if (m_nLineStyle == 2 && m_bPressed && CheckPointInArea(pt)) {
        ChangedFreePoint(pt);
        update();
    }
}

void QLUTDrawWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QPoint pt = event->pos();
    ChangeToLogcalPoint(pt);
    if (m_nLineStyle == 0 || m_nLineStyle == 1) {
        // The guide flag is set only when a press hit a handle, so a release after a miss ends
        // here and changes nothing.
        if (!m_bShowGuide)
            return;
        if (m_nLineStyle == 0)
            ChangeFoldPoint(pt, m_nHeldIndex);
        else
            ChangeSmoothPoint(pt, m_nHeldIndex);
        m_bShowGuide = false;
        m_bPressed = false;
        update();
    } else if (m_nLineStyle == 2) {
        m_bPressed = false;
        update();
    }
}

void QLUTDrawWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    m_pPainter = &painter;
    // Must run before the curve is drawn: it leaves the painter in plot coordinates, which the
    // drawing functions below expect.
    InitBackground(&painter);
    if (m_nLineStyle == 0)
        DrawFoldLine(&painter);
    else if (m_nLineStyle == 1)
        DrawSmoothLine(&painter);
    else if (m_nLineStyle == 2)
        DrawFreeLine(&painter);
    if (m_bShowGuide)
        DrawPointsLine(&painter);
    // The painter is a local object, so the pointer must not outlive this call.
    m_pPainter = nullptr;
}

void QLUTDrawWidget::InitBackground(QPainter* p)
{
    if (m_nIndexMax == 0 || m_nValueMax == 0)
        return;
    p->setPen(QPen());
    p->setBrush(QColor(204, 204, 204));
    p->drawRect(QRect(QPoint(40, 40), QPoint(359, 359)));
    p->setBrush(Qt::NoBrush);
    p->setPen(Qt::black);
    // Set before fontMetrics() is read below, because AxisLabels places each text by its measured
    // size in this font.
    p->setFont(LabelFont());
    for (const AxisLabel& label : AxisLabels(m_nIndexMax, m_nValueMax, tr("Input"), tr("Output"), p->fontMetrics()))
        p->drawText(label.baseline, label.strText);
    p->setPen(Qt::gray);
    for (int y : {120, 200, 280, 360})
        p->drawLine(40, y, 360, y);
    for (int x : {120, 200, 280, 360})
        p->drawLine(x, 40, x, 360);
    p->setPen(QPen(Qt::black, 2));
    // Set last, since the frame, grid and labels above use widget coordinates. It moves the origin
    // to (40, 360) and flips y, so plot point (0, 0) lands at the lower left; text drawn after it
    // would be mirrored.
    QTransform t;
    t.translate(40, 360);
    t.rotate(180, Qt::XAxis);
    p->setTransform(t);
}

QFont QLUTDrawWidget::LabelFont()
{
    QFont font(QStringLiteral("FZShuSong-Z01S"));
    font.setPointSize(10);
    return font;
}

QVector<QLUTDrawWidget::AxisLabel> QLUTDrawWidget::AxisLabels(int nIndexMax, int nValueMax, const QString& strInput,
                                                              const QString& strOutput, const QFontMetrics& fm)
{
    // The plot's frame runs from 40 to 359 both ways in a 400 x 400 widget.
    // The numbers keep a small gap to it: the value axis's right-aligned on
    // the left, each centred on its grid line; the index axis's in a row
    // below. Each axis title sits beyond its maximum, clear of it in any
    // language.
    const int kGap = 3;
    const int kWidget = 400;
    const int kFrameLow = 40;
    const int kFrameHigh = 359;
    const QString strZero = QStringLiteral("0");
    const QString strIndexMax = QString::asprintf("%d", nIndexMax);
    // The last index of the lower half: a maximum of 1023 gives 1024 / 2 - 1 = 511.
    const QString strIndexMid = QString::asprintf("%d", (nIndexMax + 1) / 2 - 1);
    const QString strValueMax = QString::asprintf("%d", nValueMax);
    const QString strValueMid = QString::asprintf("%d", (nValueMax + 1) / 2 - 1);

    // The baseline that centres a text's box on the height y.
    auto middle = [&](const QString& strText, int y) {
        const QRect r = fm.boundingRect(strText);
        return y - (r.top() + r.bottom()) / 2;
    };
    // A value-axis number: right-aligned before the frame (never left of
    // the widget's edge), centred on the height y.
    auto valueLabel = [&](const QString& strText, int y) {
        const QRect r = fm.boundingRect(strText);
        // The text's right edge lands on 40 - 1 - 3 = 36, unless a wide number would then start
        // left of 0.
        const int x = qMax(-r.left(), kFrameLow - 1 - kGap - r.right());
        return AxisLabel{strText, QPoint(x, middle(strText, y))};
    };
    // The start that centres a text on x, kept inside the widget.
    auto centre = [&](const QString& strText, int x) {
        const QRect r = fm.boundingRect(strText);
        return qBound(-r.left(), x - (r.left() + r.right()) / 2, kWidget - 1 - r.right());
    };

    // Measuring the three numbers as one string gives a common height, so they can share a
    // baseline.
    const QRect digits = fm.boundingRect(strIndexMax + strIndexMid + strZero);
    // top() is negative, being measured up from the baseline. With a top of -10 the baseline is
    // 359 + 1 + 3 + 10 = 373, and the digits start at 363.
    const int nRow = kFrameHigh + 1 + kGap - digits.top();
    const QRect input = fm.boundingRect(strInput);
    const int nInputRow = nRow + digits.bottom() + 1 - input.top();

    const AxisLabel valueMax = valueLabel(strValueMax, kFrameLow);
    // The box of the maximum as it will be drawn; the output title's lower edge is set one pixel
    // above it.
    const QRect top = fm.boundingRect(strValueMax).translated(valueMax.baseline);
    const QRect output = fm.boundingRect(strOutput);
    const int nOutputRow = top.top() - 1 - output.bottom();

    return {valueLabel(strZero, kFrameHigh),
            {strZero, QPoint(kFrameLow - fm.boundingRect(strZero).left(), nRow)},
            {strIndexMax, QPoint(centre(strIndexMax, kFrameHigh), nRow)},
            {strInput, QPoint(centre(strInput, kFrameHigh), nInputRow)},
            {strIndexMid, QPoint(centre(strIndexMid, 200), nRow)},
            valueMax,
            {strOutput, QPoint(qMax(-output.left(), 10), nOutputRow)},
            valueLabel(strValueMid, 200)};
}

void QLUTDrawWidget::DrawFoldLine(QPainter* p)
{
    if (m_foldPoints.size() < 2)
        return;
    for (int i = 0; i + 1 < m_foldPoints.size(); ++i) {
        // An inner handle is drawn again by the segment that starts there, which puts it back on
        // top of the line just drawn into it.
        p->setPen(CurvePen(Qt::red, 4));
        p->drawPoint(m_foldPoints[i]);
        p->drawPoint(m_foldPoints[i + 1]);
        p->setPen(CurvePen(kBlue, 2));
        p->drawLine(m_foldPoints[i], m_foldPoints[i + 1]);
    }
}

void QLUTDrawWidget::DrawSmoothLine(QPainter* p)
{
    if (m_smoothPoints.size() != 3)
        return;
    Point2D ctrl[3];
    for (int i = 0; i < 3; ++i) {
        ctrl[i].x = m_smoothPoints[i].x();
        ctrl[i].y = m_smoothPoints[i].y();
    }
    Point2D out[kPointCount];
    ComputeBezier(ctrl, 3, out, kPointCount);
    p->setPen(CurvePen(kBlue, 2));
    for (int i = 0; i + 1 < kPointCount; ++i)
        p->drawLine(QPoint(int(out[i].x), int(out[i].y)), QPoint(int(out[i + 1].x), int(out[i + 1].y)));
    // Drawn after the curve so that the handles stay visible on top of it.
    p->setPen(CurvePen(Qt::red, 4));
    for (const QPoint& pt : m_smoothPoints)
        p->drawPoint(pt);
}

void QLUTDrawWidget::DrawFreeLine(QPainter* p)
{
    p->setPen(CurvePen(kBlue, 2));
    for (int i = 0; i + 1 < kPointCount; ++i) {
        // Neighbours are joined only when their heights differ by at most 1. Heights 10 and 11 get
        // a line; 10 and 14 get a lone point, so a jump shows as a gap.
        if (std::abs(m_pFreePoints[i + 1].y() - m_pFreePoints[i].y()) <= 1)
            p->drawLine(m_pFreePoints[i], m_pFreePoints[i + 1]);
        else
            p->drawPoint(m_pFreePoints[i]);
    }
    // The loop works on pairs and stops one short, so the last point is drawn here.
    p->drawPoint(m_pFreePoints[kPointCount - 1]);
}

void QLUTDrawWidget::DrawPointsLine(QPainter* p)
{
    p->setPen(CurvePen(kBlue, 2, Qt::DotLine));
    // Spans the full plot height at the column held since the press; it does not follow the mouse.
    p->drawLine(QPoint(m_heldPoint.x(), 0), QPoint(m_heldPoint.x(), 320));
}

void QLUTDrawWidget::RefreshWidgetInfo()
{
    if (m_pPainter)
        InitBackground(m_pPainter);
}

void QLUTDrawWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}
