/*
 * Shows a title and, while recording or capturing, a dot with a text beside it. SetRecordState
 * drives the right-hand side: for a recording it starts two timers, one that advances the hour,
 * minute and second counters and one that toggles the dot, while a capture just shows a fixed
 * text. The counters and m_bDotShown are shared between the timer slots and the stop branch, which
 * puts them back to their starting values for the next recording.
 */
#include "QPrevTitleBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

#include <new>

namespace {

const char* const kRedDot = ":/JAS/Resources/Hint/red.png";
const int kElapsedPeriodMs = 1000;
const int kBlinkPeriodMs = 500;

} // namespace

// Throws std::bad_alloc when building fails. The destructor does not run in that case; the labels
// and timers are children, so the QWidget base deletes them.
QPrevTitleBar::QPrevTitleBar(QWidget* parent)
    : QWidget(parent)
{
    QPalette pal = palette();
    pal.setColor(QPalette::All, QPalette::Window, QColor(236, 244, 244));
    setPalette(pal);
    setAutoFillBackground(true);
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
}

QPrevTitleBar::~QPrevTitleBar()
{
    Release();
}

bool QPrevTitleBar::InitWidget()
{
    if (!InitCtrl() || !InitLayout() || !InitSignals()) {
        Release();
        return false;
    }
    // Keeps the dot's slot 15 pixels wide while the blink swaps in an empty pixmap, which would
    // otherwise let the label shrink.
    m_pDotLabel->setFixedWidth(15);
    return true;
}

bool QPrevTitleBar::InitCtrl()
{
    m_pTitleLabel = new (std::nothrow) QLabel(this);
    m_pDotLabel = new (std::nothrow) QLabel(this);
    m_pTimeLabel = new (std::nothrow) QLabel(this);
    m_pTimer = new (std::nothrow) QTimer(this);
    m_pImgTimer = new (std::nothrow) QTimer(this);
    // Checked once after the five allocations; those that succeeded already have the bar as
    // parent, so nothing leaks on failure.
    if (!m_pTitleLabel || !m_pDotLabel || !m_pTimeLabel || !m_pTimer || !m_pImgTimer)
        return false;
    // The title is a camera-supplied name: never read as markup.
    m_pTitleLabel->setTextFormat(Qt::PlainText);
    m_pTitleLabel->setFixedHeight(30);
    m_pTitleLabel->setStyleSheet(QStringLiteral("QLabel{color:#666666;font-size:14px;font-family:FZShuSong-Z01S;}"));
    m_pDotLabel->setPixmap(QPixmap(QString::fromLatin1(kRedDot)));
    m_pTimeLabel->setText(QStringLiteral("00:00:00"));
    m_pTimeLabel->setStyleSheet(QStringLiteral("QLabel{color:#333333;font-size:16px;font-family:FZShuSong-Z01S;}"));
    SetRecordVisible(false);
    return true;
}

bool QPrevTitleBar::InitLayout()
{
    // Both layouts start without an owner. addLayout gives the row to the column and setLayout
    // gives the column to the bar, after which Release no longer deletes either.
    m_pHLayout = new (std::nothrow) QHBoxLayout();
    m_pVLayout = new (std::nothrow) QVBoxLayout();
    if (!m_pHLayout || !m_pVLayout)
        return false;
    m_pHLayout->addWidget(m_pTitleLabel);
    m_pHLayout->addStretch();
    m_pHLayout->addWidget(m_pDotLabel);
    m_pHLayout->addSpacing(12);
    m_pHLayout->addWidget(m_pTimeLabel);
    m_pHLayout->addSpacing(20);
    m_pVLayout->addLayout(m_pHLayout);
    m_pVLayout->setSpacing(2);
    m_pVLayout->setContentsMargins(2, 2, 2, 2);
    setLayout(m_pVLayout);
    return true;
}

bool QPrevTitleBar::InitSignals()
{
    bool bOk = connect(m_pTimer, &QTimer::timeout, this, &QPrevTitleBar::OnTimerOut);
    bOk = bOk && connect(m_pImgTimer, &QTimer::timeout, this, &QPrevTitleBar::OnImgTimerOut);
    return bOk;
}

void QPrevTitleBar::Release()
{
    // Children go with the bar; only what never got a parent is ours to free.
    if (m_pTitleLabel && !m_pTitleLabel->parent())
        delete m_pTitleLabel;
    m_pTitleLabel = nullptr;
    if (m_pHLayout && !m_pHLayout->parent())
        delete m_pHLayout;
    m_pHLayout = nullptr;
    if (m_pVLayout && !m_pVLayout->parent())
        delete m_pVLayout;
    m_pVLayout = nullptr;
}

void QPrevTitleBar::SetPrevTitle(QString const& strTitle)
{
    if (m_pTitleLabel)
        m_pTitleLabel->setText(strTitle);
}

// Switches dot and text together but leaves the timers alone; starting and stopping them is up to
// SetRecordState.
void QPrevTitleBar::SetRecordVisible(bool bVisible)
{
    if (!m_pDotLabel || !m_pTimeLabel)
        return;
    m_pDotLabel->setVisible(bVisible);
    m_pTimeLabel->setVisible(bVisible);
}

void QPrevTitleBar::SetRecordState(bool bRecord, bool bOn)
{
    if (!m_pTimer || !m_pImgTimer)
        return;
    // Start of a recording. The counters are not cleared here: they are zero from construction or
    // from the last stop, so the first tick shows 00:00:01.
    if (bRecord && bOn) {
        m_pTimeLabel->setText(QStringLiteral("00:00:00"));
        SetRecordVisible(true);
        m_pTimer->start(kElapsedPeriodMs);
        m_pImgTimer->start(kBlinkPeriodMs);
    } else if (bRecord) {
        // End of a recording. It may come in the dark half of a blink, so the flag and the red
        // pixmap are both restored; a capture shown next starts no blink timer and needs the dot
        // already lit.
        SetRecordVisible(false);
        m_pTimer->stop();
        m_pImgTimer->stop();
        m_nHours = m_nMinutes = m_nSeconds = 0;
        m_bDotShown = true;
        m_pDotLabel->setPixmap(QPixmap(QString::fromLatin1(kRedDot)));
    } else if (bOn) {
        // Capture replaces the clock text and starts no timer, so there is no elapsed time to
        // show.
        m_pTimeLabel->setText(tr("Capturing..."));
        SetRecordVisible(true);
    } else {
        SetRecordVisible(false);
    }
}

// Pads each part to two digits: 1 hour, 5 minutes and 9 seconds give "01:05:09".
void QPrevTitleBar::ShowTime()
{
    if (m_pTimeLabel)
        m_pTimeLabel->setText(QString::asprintf("%02d:%02d:%02d", m_nHours, m_nMinutes, m_nSeconds));
}

// Each part carries into the next: 00:59:59 becomes 01:00:00, and 23:59:59 wraps to 00:00:00
// because no days are counted.
void QPrevTitleBar::OnTimerOut()
{
    // Counts ticks, not wall-clock time.
    if (++m_nSeconds == 60) {
        m_nSeconds = 0;
        if (++m_nMinutes == 60) {
            m_nMinutes = 0;
            if (++m_nHours == 24)
                m_nHours = 0;
        }
    }
    ShowTime();
}

// Toggles every 500 ms, so a full on and off cycle lasts one second.
void QPrevTitleBar::OnImgTimerOut()
{
    m_bDotShown = !m_bDotShown;
    if (m_pDotLabel)
        m_pDotLabel->setPixmap(m_bDotShown ? QPixmap(QString::fromLatin1(kRedDot)) : QPixmap());
}
