/*
 * Draws a rectangle that is stored in a value range of its own and scaled to the widget's pixels,
 * and lets the user replace it by dragging. The private object holds the state, converts between
 * the two scales and paints; the widget feeds it mouse events and setter calls. Setters go through
 * setCurrentRect and emit SigUpdateParam, whereas a finished drag is stored by saveDragRect and
 * announced with SigCurrentRectChange.
 */
#include "ZORCustomDrawRect.h"

#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>

// Pixels to range values: with a width of 200 and a maximum of 1000, pixel 50 gives 250. An empty
// widget or range gives 0, which also avoids a division by zero.
int ZORCustomDrawRectPrivate::actual2VirtualValue(int nValue, bool bHorizontal) const
{
    const int nSpan = bHorizontal ? m_pOwner->width() : m_pOwner->height();
    const int nMax = bHorizontal ? m_nMaxWidth : m_nMaxHeight;
    if (nSpan < 1 || nMax < 1)
        return 0;
    return qRound(double(nMax) * double(nValue) / double(nSpan));
}

// The inverse scaling: 250 of 1000 on a width of 200 gives pixel 50. Rounding means that a round
// trip need not return the same value.
int ZORCustomDrawRectPrivate::virtual2ActualValue(int nValue, bool bHorizontal) const
{
    const int nSpan = bHorizontal ? m_pOwner->width() : m_pOwner->height();
    const int nMax = bHorizontal ? m_nMaxWidth : m_nMaxHeight;
    if (nSpan < 1 || nMax < 1)
        return 0;
    return qRound(double(nSpan) * double(nValue) / double(nMax));
}

void ZORCustomDrawRectPrivate::paintMainWidget(QPainter* pPainter)
{
    pPainter->fillRect(QRect(0, 0, m_pOwner->width(), m_pOwner->height()), m_backgroundColor);
}

void ZORCustomDrawRectPrivate::paintRect(QPainter* pPainter)
{
    // The stored rectangle is scaled anew at each paint, so it follows the widget's size.
    pPainter->setPen(QPen(m_rectColor, m_nBorderWidth));
    pPainter->drawRect(virtual2ActualValue(m_nCurXOffset, true), virtual2ActualValue(m_nCurYOffset, false),
                       virtual2ActualValue(m_nCurWidth, true), virtual2ActualValue(m_nCurHeight, false));
}

void ZORCustomDrawRectPrivate::paintDragRect(QPainter* pPainter)
{
    pPainter->setPen(QPen(m_dragColor, m_nBorderWidth));
    pPainter->drawRect(createDragRect());
}

bool ZORCustomDrawRectPrivate::isValidInput(int nX, int nY, int nWidth, int nHeight) const
{
    return nX + nWidth <= m_nMaxWidth && nY + nHeight <= m_nMaxHeight;
}

int ZORCustomDrawRectPrivate::GetValidOffsetX(int nX, int nWidth) const
{
    // Moves the rectangle back and keeps its size: with a maximum of 1000, offset 900 and width
    // 200 give 800.
    return nX + nWidth <= m_nMaxWidth ? nX : m_nMaxWidth - nWidth;
}

int ZORCustomDrawRectPrivate::GetValidOffsetY(int nY, int nHeight) const
{
    return nY + nHeight <= m_nMaxHeight ? nY : m_nMaxHeight - nHeight;
}

QRect ZORCustomDrawRectPrivate::createDragRect()
{
    // An empty widget would give -1 here, and qBound needs an upper limit that is not below the
    // lower one.
    const int nMaxX = qMax(0, m_pOwner->width() - 1);
    const int nMaxY = qMax(0, m_pOwner->height() - 1);
    // The clamped points are stored back, not just used here. On a width of 200, a drag from 150
    // to 230 ends at 199.
    m_nStartX = qBound(0, m_nStartX, nMaxX);
    m_nEndX = qBound(0, m_nEndX, nMaxX);
    m_nStartY = qBound(0, m_nStartY, nMaxY);
    m_nEndY = qBound(0, m_nEndY, nMaxY);
    const int nLeft = qMin(m_nStartX, m_nEndX);
    const int nTop = qMin(m_nStartY, m_nEndY);
    return QRect(QPoint(nLeft, nTop),
                 QPoint(nLeft + std::abs(m_nStartX - m_nEndX), nTop + std::abs(m_nStartY - m_nEndY)));
}

void ZORCustomDrawRectPrivate::saveDragRect()
{
    // Must come first, because it clamps the start and end points that the sizes below are
    // computed from.
    const QRect r = createDragRect();
    m_nCurXOffset = actual2VirtualValue(r.left(), true);
    m_nCurYOffset = actual2VirtualValue(r.top(), false);
    // Both end pixels count, hence the 1: a drag from 0 to 199 on a width of 200 covers 200 pixels
    // and so the full range.
    m_nCurWidth = actual2VirtualValue(std::abs(m_nStartX - m_nEndX) + 1, true);
    m_nCurHeight = actual2VirtualValue(std::abs(m_nStartY - m_nEndY) + 1, false);
}

ZORCustomDrawRect::ZORCustomDrawRect(int nMaxWidth, int nMaxHeight, QWidget* parent)
    : QWidget(parent)
    , d(new ZORCustomDrawRectPrivate(this))
{
    d->m_nMaxWidth = nMaxWidth;
    d->m_nMaxHeight = nMaxHeight;
    // Move events now arrive without a button held too; mouseMoveEvent tells them apart by
    // m_bPressed.
    setMouseTracking(true);
}

ZORCustomDrawRect::~ZORCustomDrawRect()
{
    delete d;
}

void ZORCustomDrawRect::setMaxValue(int nMaxWidth, int nMaxHeight)
{
    // The stored rectangle is neither rescaled nor moved to fit the new range.
    d->m_nMaxWidth = nMaxWidth;
    d->m_nMaxHeight = nMaxHeight;
}

bool ZORCustomDrawRect::setCurrentRect(int nX, int nY, int nWidth, int nHeight)
{
    // A rectangle that passes the right or bottom limit is shifted, not shrunk, so the signal may
    // carry other offsets than the caller gave.
    if (d->isValidInput(nX, nY, nWidth, nHeight)) {
        d->m_nCurXOffset = nX;
        d->m_nCurYOffset = nY;
    } else {
        d->m_nCurXOffset = d->GetValidOffsetX(nX, nWidth);
        d->m_nCurYOffset = d->GetValidOffsetY(nY, nHeight);
    }
    d->m_nCurWidth = nWidth;
    d->m_nCurHeight = nHeight;
    update();
    emit SigUpdateParam(d->m_nCurXOffset, d->m_nCurYOffset, d->m_nCurWidth, d->m_nCurHeight);
    return true;
}

void ZORCustomDrawRect::setCurrentRect(const QRect& rect)
{
    setCurrentRect(rect.left(), rect.top(), rect.right() - rect.left() + 1, rect.bottom() - rect.top() + 1);
}

void ZORCustomDrawRect::setCurrentXOffset(int nX)
{
    setCurrentRect(nX, d->m_nCurYOffset, d->m_nCurWidth, d->m_nCurHeight);
}

void ZORCustomDrawRect::setCurrentYOffset(int nY)
{
    setCurrentRect(d->m_nCurXOffset, nY, d->m_nCurWidth, d->m_nCurHeight);
}

void ZORCustomDrawRect::setCurrentWidth(int nWidth)
{
    // A larger width can move the offset: with a maximum of 1000, offset 800 and a new width of
    // 300 give offset 700.
    setCurrentRect(d->m_nCurXOffset, d->m_nCurYOffset, nWidth, d->m_nCurHeight);
}

void ZORCustomDrawRect::setCurrentHeight(int nHeight)
{
    setCurrentRect(d->m_nCurXOffset, d->m_nCurYOffset, d->m_nCurWidth, nHeight);
}

QRect ZORCustomDrawRect::getCurrentRect() const
{
    return QRect(d->m_nCurXOffset, d->m_nCurYOffset, d->m_nCurWidth, d->m_nCurHeight);
}

void ZORCustomDrawRect::setBackgroundColor(const QColor& color)
{
    // Only stored; like the other appearance setters it requests no repaint.
    d->m_backgroundColor = color;
}

void ZORCustomDrawRect::setRectColor(const QColor& color)
{
    d->m_rectColor = color;
}

void ZORCustomDrawRect::setDragColor(const QColor& color)
{
    d->m_dragColor = color;
}

void ZORCustomDrawRect::setRectBorderWidth(int nWidth)
{
    d->m_nBorderWidth = nWidth;
}

void ZORCustomDrawRect::mousePressEvent(QMouseEvent* event)
{
    d->m_bPressed = true;
    // Start and end coincide, so a click without movement selects a single pixel.
    d->m_nStartX = d->m_nEndX = qRound(event->localPos().x());
    d->m_nStartY = d->m_nEndY = qRound(event->localPos().y());
    QWidget::mousePressEvent(event);
}

void ZORCustomDrawRect::mouseMoveEvent(QMouseEvent* event)
{
    if (d->m_bPressed) {
        d->m_nEndX = qRound(event->localPos().x());
        d->m_nEndY = qRound(event->localPos().y());
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void ZORCustomDrawRect::mouseReleaseEvent(QMouseEvent* event)
{
    d->m_bPressed = false;
    d->m_nEndX = qRound(event->localPos().x());
    d->m_nEndY = qRound(event->localPos().y());
    // Stored before the signal, so that a receiver calling getCurrentRect gets the new rectangle.
    d->saveDragRect();
    emit SigCurrentRectChange();
    update();
    QWidget::mouseReleaseEvent(event);
}

void ZORCustomDrawRect::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    d->paintMainWidget(&painter);
    d->paintRect(&painter);
    // Drawn last, so the rectangle being dragged lies over the stored one, which stays visible
    // until the release.
    if (d->m_bPressed)
        d->paintDragRect(&painter);
    painter.end();
    QWidget::paintEvent(event);
}
