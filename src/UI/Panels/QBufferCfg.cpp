/*
 * Lets the user edit two buffer counts held in the settings store, one for streaming and one for
 * capture and recording. InitWidget creates the controls, arranges them and then loads the stored
 * counts; each step relies on the one before. Edits stay in the spin boxes until SaveCfgInfo
 * copies them to the store. A language change sets the texts again without touching the counts.
 */
#include "QBufferCfg.h"

#include "QGroupBoxEx.h"
#include "QLocalCfg.h"
#include "QPanelRelease.h"
#include "QSpinBoxEx.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <new>

namespace {

const char* const kLabelStyle = "QLabel{color:#666666;                    font-size:13px;                    "
                                "font-family:Segoe UI;}";

} // namespace

QBufferCfg::QBufferCfg(QWidget* parent)
    : QWidget(parent)
{
    // InitWidget has already called Release when it fails, so the constructor only has to throw.
    if (!InitWidget())
        throw std::bad_alloc();
}

QBufferCfg::~QBufferCfg()
{
    Release();
}

bool QBufferCfg::InitWidget()
{
    // The order matters: the layouts take the controls, and Initialize fills the spin boxes. The
    // first failing step skips the rest.
    if (!InitCtrl() || !InitLayout() || !InitSignals() || !Initialize()) {
        Release();
        return false;
    }
    return true;
}

bool QBufferCfg::InitCtrl()
{
    // The groups are created with this page as parent and the inner controls with their group,
    // unlike the layouts, which start without one.
    m_pStreamGroup = new (std::nothrow) QGroupBoxEx(tr("Buffers for Getting Stream"), this);
    m_pCaptureGroup = new (std::nothrow) QGroupBoxEx(tr("Buffers for Capture and Recording"), this);
    if (!m_pStreamGroup || !m_pCaptureGroup)
        return false;
    m_pStreamLabel = new (std::nothrow) QLabel(m_pStreamGroup);
    m_pStreamSpin = new (std::nothrow) QSpinBoxEx(m_pStreamGroup);
    m_pStreamHint = new (std::nothrow) QLabel(m_pStreamGroup);
    m_pCaptureLabel = new (std::nothrow) QLabel(m_pCaptureGroup);
    m_pCaptureSpin = new (std::nothrow) QSpinBoxEx(m_pCaptureGroup);
    m_pCaptureHint = new (std::nothrow) QLabel(m_pCaptureGroup);
    if (!m_pStreamLabel || !m_pStreamSpin || !m_pStreamHint || !m_pCaptureLabel || !m_pCaptureSpin ||
        !m_pCaptureHint)
        return false;
    for (QLabel* pLabel : {m_pStreamLabel, m_pStreamHint, m_pCaptureLabel, m_pCaptureHint})
        pLabel->setStyleSheet(QString::fromLatin1(kLabelStyle));
    // The hints are sentences: they wrap at the page's width rather than
    // run past it.
    m_pStreamHint->setWordWrap(true);
    m_pCaptureHint->setWordWrap(true);
    m_pStreamSpin->setFixedSize(50, 26);
    // At least one buffer is always kept; the upper limit is 30 here and 200 for capture.
    m_pStreamSpin->setRange(1, 30);
    m_pCaptureSpin->setFixedSize(50, 26);
    m_pCaptureSpin->setRange(1, 200);
    // Supplies the label and hint texts, which the controls above were created without.
    RefreshWidgetInfo();
    return true;
}

bool QBufferCfg::InitLayout()
{
    m_pStreamRow = new (std::nothrow) QHBoxLayout();
    m_pCaptureRow = new (std::nothrow) QHBoxLayout();
    m_pPageLayout = new (std::nothrow) QVBoxLayout();
    if (!m_pStreamRow || !m_pCaptureRow || !m_pPageLayout)
        return false;
    m_pStreamRow->addWidget(m_pStreamSpin);
    m_pStreamRow->addWidget(m_pStreamLabel);
    m_pStreamRow->addWidget(m_pStreamHint);
    // From here the group owns the row layout.
    m_pStreamGroup->setLayout(m_pStreamRow);
    m_pCaptureRow->addWidget(m_pCaptureSpin);
    m_pCaptureRow->addWidget(m_pCaptureLabel);
    m_pCaptureRow->addWidget(m_pCaptureHint);
    m_pCaptureGroup->setLayout(m_pCaptureRow);
    m_pPageLayout->setSpacing(10);
    m_pPageLayout->addWidget(m_pStreamGroup);
    m_pPageLayout->addWidget(m_pCaptureGroup);
    // Takes up the spare height, so the groups stay at the top of the page.
    m_pPageLayout->addStretch();
    setLayout(m_pPageLayout);
    return true;
}

bool QBufferCfg::InitSignals()
{
    // There is nothing to connect: the spin boxes are read when SaveCfgInfo runs.
    return true;
}

bool QBufferCfg::Initialize()
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    // A missing settings store does not count as a failure; the page is still built, with the spin
    // boxes at their initial values.
    if (!pCfg || !m_pStreamSpin || !m_pCaptureSpin)
        return true;
    // The spin boxes clamp a stored count into their range.
    m_pStreamSpin->setValue(pCfg->GetSDKBufferSize());
    // A stored 500 would show as 200, and a later SaveCfgInfo would then store 200.
    m_pCaptureSpin->setValue(pCfg->GetImgSaveBufferSize());
    return true;
}

// Updates the counts in the QLocalCfg object; this page does not ask it to write its file.
void QBufferCfg::SaveCfgInfo()
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (!pCfg || !m_pStreamSpin || !m_pCaptureSpin)
        return;
    pCfg->SetSDKBufferSize(m_pStreamSpin->value());
    pCfg->SetImgSaveBufferSize(m_pCaptureSpin->value());
}

void QBufferCfg::RefreshWidgetInfo()
{
    // Each group is refreshed only when all its parts exist, independently of the other.
    if (m_pStreamGroup && m_pStreamLabel && m_pStreamHint) {
        m_pStreamGroup->setTitle(tr("Buffers for Getting Stream"));
        m_pStreamLabel->setText(tr("Buffers"));
        m_pStreamHint->setText(tr("Increasing the buffer count can make streaming \nmore tolerant to missing "
                                  "frame, but at the \nexpense of using more memory and increasing \nlatency."));
    }
    if (m_pCaptureGroup && m_pCaptureLabel && m_pCaptureHint) {
        m_pCaptureGroup->setTitle(tr("Buffers for Capture and Recording"));
        m_pCaptureLabel->setText(tr("Buffers"));
        m_pCaptureHint->setText(tr("Increasing the buffers can avoid dropping frame \nunder high frame rate and "
                                   "get all the images \nduring capture and recording, which may cost \nmore "
                                   "memory."));
    }
}

void QBufferCfg::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e && e->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

void QBufferCfg::Release()
{
    // Passes on the layouts alone, because they are created without a parent and stay unowned if
    // the set-up stops early.
    ReleaseOrphans(m_pStreamRow, m_pCaptureRow, m_pPageLayout);
}
