/*
 * Lets the user drag a rectangle kept in fractions of the widget's size, 0 to 1 on both axes. A
 * left press decides whether the drag counts, moves shift the four edges and report them through
 * SigDirectDiff, and the release ends it. Owners place the rectangle through the UpdateDrawRect
 * setters, whose stored width and height later limit the drag.
 */
#include "QRealPlayWidget.h"

#include <QMouseEvent>

// The widget starts without a parent, whatever is passed. A size below 1 counts as 1, because the
// margins and mouse positions are divided by it.
QRealPlayWidget::QRealPlayWidget(QWidget* parent, int nWidth, int nHeight)
    : QWidget(nullptr)
    , m_nWidth(qMax(1, nWidth))
    , m_nHeight(qMax(1, nHeight))
{
    Q_UNUSED(parent);
    setFixedSize(m_nWidth, m_nHeight);
    InitWidget();
    // Three pixels as a fraction: 0.005 for a width of 600.
    m_fMarginX = 3.0f / float(m_nWidth);
    m_fMarginY = 3.0f / float(m_nHeight);
    setMouseTracking(true);
}

QRealPlayWidget::~QRealPlayWidget() = default;

bool QRealPlayWidget::InitWidget()
{
    return CreatCtrls() && InitSlots() && InitLayout();
}

void QRealPlayWidget::paintEvent(QPaintEvent*)
{
    if (!m_bTracking)
        m_bTracking = true;
}

void QRealPlayWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_bTracking = true;
    const QPoint pt(qRound(event->localPos().x()), qRound(event->localPos().y()));
    const float fx = float(pt.x()) / float(m_nWidth);
    const float fy = float(pt.y()) / float(m_nHeight);
    // A press within the margin of an edge does not start a move.
    m_bInside = fx > m_fLeft + m_fMarginX && fx < m_fRight - m_fMarginX && fy > m_fTop + m_fMarginY &&
                fy < m_fBottom - m_fMarginY;
    m_lastPos = pt;
}

void QRealPlayWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bTracking)
        return;
    const QPoint pt(qRound(event->localPos().x()), qRound(event->localPos().y()));
    const QPoint old = m_lastPos;
    m_lastPos = pt;
    if (!m_bInside)
        return;
    const float dx = float(pt.x() - old.x()) / float(m_nWidth);
    const float dy = float(pt.y() - old.y()) / float(m_nHeight);
    m_fLeft += dx;
    m_fRight += dx;
    m_fTop += dy;
    m_fBottom += dy;
    // The rectangle stops at an edge without changing its size.
    m_fLeft = qMin(qMax(m_fLeft, 0.0f), 1.0f - m_fWidth);
    m_fRight = qMax(qMin(m_fRight, 1.0f), m_fWidth);
    m_fTop = qMin(qMax(m_fTop, 0.0f), 1.0f - m_fHeight);
    m_fBottom = qMax(qMin(m_fBottom, 1.0f), m_fHeight);
    // The second argument is the edge's new position, not the distance moved.
    emit SigDirectDiff(1, m_fLeft);
    emit SigDirectDiff(3, m_fRight);
    emit SigDirectDiff(2, m_fTop);
    emit SigDirectDiff(4, m_fBottom);
}

void QRealPlayWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_bTracking = false;
    m_bInside = false;
    m_bLeftHit = m_bRightHit = m_bTopHit = m_bBottomHit = false;
    m_releasePos = QPoint(qRound(event->localPos().x()), qRound(event->localPos().y()));
}

void QRealPlayWidget::UpdateDrawRectLeft(float const& f) { m_fLeft = f; }
void QRealPlayWidget::UpdateDrawRectTop(float const& f) { m_fTop = f; }
// Set left before right, since the width is computed here: 0.25 then 0.75 gives 0.5.
void QRealPlayWidget::UpdateDrawRectRight(float const& f)
{
    m_fRight = f;
    m_fWidth = m_fRight - m_fLeft;
}
void QRealPlayWidget::UpdateDrawRectBottom(float const& f)
{
    m_fBottom = f;
    m_fHeight = m_fBottom - m_fTop;
}
void QRealPlayWidget::JudgePointInLeftLine(float const& f) { m_bLeftHit = f > m_fLeft - m_fMarginX && f < m_fLeft + m_fMarginX; }
void QRealPlayWidget::JudgePointInRightLine(float const& f) { m_bRightHit = f > m_fRight - m_fMarginX && f < m_fRight + m_fMarginX; }
void QRealPlayWidget::JudgePointInTopLine(float const& f) { m_bTopHit = f > m_fTop - m_fMarginY && f < m_fTop + m_fMarginY; }
void QRealPlayWidget::JudgePointInBottomLine(float const& f) { m_bBottomHit = f > m_fBottom - m_fMarginY && f < m_fBottom + m_fMarginY; }
float QRealPlayWidget::CheckPosValue(float const& f) { return qBound(0.0f, f, 1.0f); }
void QRealPlayWidget::UpdateLeftInc(float const& f) { m_fLeftInc = f; }
void QRealPlayWidget::UpdateTopInc(float const& f) { m_fTopInc = f; }
