/*
 * Builds a camera page whose controls mirror feature nodes, all reached through the
 * QClassfiedFeatureManager singleton. UpdateFeatures reads the nodes into the controls with their
 * change reports muted, so that a reload is not written back. User edits go the other way: a
 * control's signal runs a slot that writes the node, and for the enumerations other than the
 * trigger mode a successful write reloads the whole page. The automatic trigger is spread over the
 * check box, m_nInterval, the page's timer and the manager, and EnableSoftWareBtn loads the
 * manager's state back into the page.
 */
#include "QTriggerWidget.h"

#include "QCheckBoxEx.h"
#include "QClassfiedFeatureManager.h"
#include "QGroupBoxEx.h"
#include "QPropertyComboBox.h"
#include "QPushButtonExColor.h"
#include "QSliderSpinCtrl.h"
#include "QSpinBoxEx.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

const char* const kCaptionStyle = "color:#666666;font-size:13px;font-family:FZShuSong-Z01S;";
const char* const kValueStyle = "color:#333333;font-size:13px;font-family:FZShuSong-Z01S;";
// The automatic trigger fires at most once a millisecond.
constexpr int kMinInterval = 1;

// Callers in this file test the result for null before using it.
QClassfiedFeatureManager* Manager()
{
    return QClassfiedFeatureManager::Instance();
}

// Without a manager n stays as it was and the result is false, so callers set a default first and
// use n only on true.
bool ReadEnum(const char* pName, int& n)
{
    QClassfiedFeatureManager* p = Manager();
    return p && p->GetEnumerationNodePropertyValue(pName, &n);
}

} // namespace

QTriggerWidget::QTriggerWidget(QWidget* parent)
    : QWidget(parent)
{
    // A child widget paints its own Window brush only with auto-fill on, so the palette and
    // setAutoFillBackground belong together.
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::white));
    setPalette(pal);
    setAutoFillBackground(true);
    if (InitWidget() && m_pIntervalBox)
        m_pIntervalBox->setRange(kMinInterval, 1000000000);
}

QTriggerWidget::~QTriggerWidget()
{
    Release();
}

void QTriggerWidget::Release()
{
    // The timer is created without a parent, so it has to be deleted here. The null left behind
    // lets a second call do nothing and makes UpdateFeatures return early.
    if (m_pTimer) {
        m_pTimer->stop();
        delete m_pTimer;
        m_pTimer = nullptr;
    }
}

bool QTriggerWidget::InitWidget()
{
    // The chain stops at the first failure, so no signals are connected to controls that
    // CreatCtrls failed to build.
    return CreatCtrls() && InitSlots() && InitLayout();
}

// Controls given no parent here get one when InitLayout places them. The timer is built last, so a
// non-null m_pTimer means that the controls before it exist too.
bool QTriggerWidget::CreatCtrls()
{
    try {
        // Ties a frame, its list and a camera node together. The same node names appear again in
        // UpdateCommboxInfo and in the readers, so a change of name has to be made in all of them.
        auto makeList = [this](QGroupBoxEx*& pGroup, QPropertyComboBox*& pBox, const QString& strTitle,
                               const char* pNode) {
            pGroup = new QGroupBoxEx(strTitle, this);
            pBox = new QPropertyComboBox();
            pBox->SetNodeName(QString::fromLatin1(pNode));
        };
        makeList(m_pSelectorGroup, m_pSelector, tr("Trigger Option"), "TriggerSelector");
        makeList(m_pModeGroup, m_pMode, tr("Trigger Mode"), "TriggerMode");
        makeList(m_pSourceGroup, m_pSource, tr("Trigger Source"), "TriggerSource");
        makeList(m_pActivationGroup, m_pActivation, tr("Trigger Activation"), "TriggerActivation");
        makeList(m_pLineSelectorGroup, m_pLineSelector, tr("Line Option"), "LineSelector");
        makeList(m_pLineModeGroup, m_pLineMode, tr("Line Mode"), "LineMode");
        m_pDelayGroup = new QGroupBoxEx(tr("Trigger Delay"), this);
        m_pDelay = new QSliderSpinCtrl(this, 0);
        m_pDelay->SetInc(1);
        m_pDelayUnit = new QLabel(tr("μs"));
        m_pDelayUnit->setStyleSheet(QString::fromLatin1(kValueStyle));
        m_pMinCaption = new QLabel(tr("Min. Trigger Delay:"));
        m_pMinCaption->setStyleSheet(QString::fromLatin1(kCaptionStyle));
        m_pMinValue = new QLabel();
        m_pMinValue->setStyleSheet(QString::fromLatin1(kValueStyle));
        m_pMaxCaption = new QLabel(tr("Max. Trigger Delay:"));
        m_pMaxCaption->setStyleSheet(QString::fromLatin1(kCaptionStyle));
        m_pMaxValue = new QLabel();
        m_pMaxValue->setStyleSheet(QString::fromLatin1(kValueStyle));
        m_pTriggerBtn = new QPushButtonExColor(tr("Software Triggering"), this);
        m_pTriggerBtn->setFixedSize(126, 30);
        m_pIntervalCheck = new QCheckBoxEx(tr("Fixed Interval"));
        m_pIntervalBox = new QSpinBoxEx();
        m_pIntervalBox->setFixedHeight(20);
        m_pIntervalBox->setRange(kMinInterval, 1000000000);
        // Set before InitSlots connects the box, so OnTimerSpinChanged does not run for this
        // value.
        m_pIntervalBox->setValue(m_nInterval);
        m_pIntervalUnit = new QLabel(tr("ms"));
        m_pIntervalUnit->setStyleSheet(QString::fromLatin1(kValueStyle));
        m_pTimer = new QTimer();
    } catch (...) {
        return false;
    }
    return true;
}

bool QTriggerWidget::InitSlots()
{
    using W = QTriggerWidget;
    // The six lists share one signal but have separate slots, because the follow-up to a write is
    // not the same for each node.
    const auto sig = &QPropertyComboBox::SigPropertyChanged;
    bool b = connect(m_pSelector, sig, this, &W::SetSelectorChanged);
    // Once one connect fails, b stays false and the remaining ones are skipped; InitWidget then
    // fails before the layout is built.
    b = b && connect(m_pMode, sig, this, &W::SetModeChanged);
    b = b && connect(m_pSource, sig, this, &W::SetSourceChanged);
    b = b && connect(m_pActivation, sig, this, &W::SetTriggerActiveChanged);
    b = b && connect(m_pLineSelector, sig, this, &W::SetLineSelectorChanged);
    b = b && connect(m_pLineMode, sig, this, &W::SetLineModeChanged);
    b = b && connect(m_pDelay, &QSliderSpinCtrl::SigChanged, this, &W::SetTrigDelay);
    b = b && connect(m_pTriggerBtn, &QPushButton::clicked, this, &W::OnSoftWareBtn);
    b = b && connect(m_pIntervalCheck, &QCheckBox::stateChanged, this, &W::OnCheckAutoTimer);
    b = b && connect(m_pIntervalBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &W::OnTimerSpinChanged);
    b = b && connect(m_pTimer, &QTimer::timeout, this, &W::OnTimerSoftwareTrigger);
    return b;
}

bool QTriggerWidget::InitLayout()
{
    auto* pMain = new QVBoxLayout();
    pMain->setSpacing(20);
    // setLayout makes the group the parent of the box, which was created without one.
    auto wrap = [](QGroupBoxEx* pGroup, QWidget* pBox) {
        auto* l = new QHBoxLayout();
        l->addWidget(pBox);
        pGroup->setLayout(l);
    };
    wrap(m_pSelectorGroup, m_pSelector);
    wrap(m_pModeGroup, m_pMode);
    wrap(m_pSourceGroup, m_pSource);
    wrap(m_pActivationGroup, m_pActivation);
    wrap(m_pLineSelectorGroup, m_pLineSelector);
    wrap(m_pLineModeGroup, m_pLineMode);
    auto* pRow1 = new QHBoxLayout();
    pRow1->setSpacing(10);
    pRow1->addWidget(m_pSelectorGroup);
    pRow1->addWidget(m_pModeGroup);
    pRow1->addWidget(m_pSourceGroup);
    auto* pRow2 = new QHBoxLayout();
    pRow2->setSpacing(10);
    pRow2->addWidget(m_pActivationGroup);
    pRow2->addWidget(m_pLineSelectorGroup);
    pRow2->addWidget(m_pLineModeGroup);
    auto* pDelay = new QVBoxLayout();
    pDelay->setSpacing(10);
    auto* pLine1 = new QHBoxLayout();
    pLine1->addWidget(m_pDelay);
    pLine1->addWidget(m_pDelayUnit);
    auto* pLine2 = new QHBoxLayout();
    pLine2->addWidget(m_pMinCaption);
    pLine2->addWidget(m_pMinValue);
    pLine2->addWidget(m_pMaxCaption);
    pLine2->addWidget(m_pMaxValue);
    auto* pLine3 = new QHBoxLayout();
    // The stretch pushes the trigger button and the interval controls to the right.
    pLine3->addStretch();
    pLine3->addWidget(m_pTriggerBtn);
    pLine3->addWidget(m_pIntervalCheck);
    pLine3->addWidget(m_pIntervalBox);
    pLine3->addWidget(m_pIntervalUnit);
    pDelay->addLayout(pLine1);
    pDelay->addLayout(pLine2);
    pDelay->addLayout(pLine3);
    m_pDelayGroup->setLayout(pDelay);
    auto* pRow3 = new QHBoxLayout();
    pRow3->setSpacing(10);
    pRow3->addWidget(m_pDelayGroup);
    pMain->addLayout(pRow1);
    pMain->addLayout(pRow2);
    pMain->addLayout(pRow3);
    // Takes up the spare height so that the three rows stay at the top.
    pMain->addStretch();
    setLayout(pMain);
    return true;
}

// ---- readers ----

bool QTriggerWidget::GetTriggerSelector(int& n) { return ReadEnum("TriggerSelector", n); }
bool QTriggerWidget::GetTriggerMode(int& n) { return ReadEnum("TriggerMode", n); }
bool QTriggerWidget::GetTriggerSource(int& n) { return ReadEnum("TriggerSource", n); }
bool QTriggerWidget::GetTriggerActivation(int& n) { return ReadEnum("TriggerActivation", n); }
bool QTriggerWidget::GetLineSelector(int& n) { return ReadEnum("LineSelector", n); }
bool QTriggerWidget::GetLineMode(int& n) { return ReadEnum("LineMode", n); }

bool QTriggerWidget::IsLineModeLocked()
{
    QClassfiedFeatureManager* p = Manager();
    return p && p->IsFeatureLocked(QStringLiteral("LineMode"));
}

// Tries the node as a float and falls back to an integer read, so a delay exposed as either type
// is covered. The arguments are in the order value, maximum, minimum, and mean nothing when the
// result is false.
bool QTriggerWidget::GetTriggerDelay(float& fValue, float& fMax, float& fMin)
{
    QClassfiedFeatureManager* p = Manager();
    if (!p)
        return false;
    if (p->GetFloatNodePropertyValue("TriggerDelay", &fValue, &fMax, &fMin))
        return true;
    long long v = 0, mx = 0, mn = 0;
    if (!p->GetIntegerNodePropertyValue("TriggerDelay", &v, &mx, &mn))
        return false;
    // A float holds whole numbers exactly up to 16777216; larger values may be rounded here.
    fValue = float(v);
    fMax = float(mx);
    fMin = float(mn);
    return true;
}

bool QTriggerWidget::IsSoftWareBtnEnabled()
{
    QClassfiedFeatureManager* p = Manager();
    // A locked command counts as unavailable even if the camera supports it.
    if (!p || p->IsFeatureLocked(QStringLiteral("TriggerSoftware")))
        return false;
    return p->IsFeatureSupport(QStringLiteral("TriggerSoftware"));
}

// ---- view ----

void QTriggerWidget::SelectMuted(QPropertyComboBox* pBox, int nValue)
{
    // The flag is raised only around the selection, so that showing a value read from the camera
    // is not taken for a user change and written again.
    pBox->SetNoSigChangedFlage(true);
    pBox->SetCurrentSel(QVariant(nValue));
    pBox->SetNoSigChangedFlage(false);
}

void QTriggerWidget::UpdateCommboxInfo()
{
    QPropertyComboBox* boxes[6] = {m_pSelector, m_pMode, m_pSource, m_pActivation, m_pLineSelector, m_pLineMode};
    const char* nodes[6] = {"TriggerSelector", "TriggerMode", "TriggerSource", "TriggerActivation", "LineSelector",
                            "LineMode"};
    // All six boxes stay muted from the first clear to the last refill, since both steps can move
    // a list's current entry. With no manager the lists end up empty.
    for (QPropertyComboBox* b : boxes) {
        b->SetNoSigChangedFlage(true);
        b->clear();
    }
    if (QClassfiedFeatureManager* p = Manager())
        for (int i = 0; i < 6; ++i)
            p->UpdateEnumerationNode(boxes[i], QString::fromLatin1(nodes[i]));
    for (QPropertyComboBox* b : boxes)
        b->SetNoSigChangedFlage(false);
}

void QTriggerWidget::UpdateTriggerSelector()
{
    int n = 0;
    // A failed read selects nothing and leaves the list as it is; the other list updates below do
    // the same.
    if (GetTriggerSelector(n))
        SelectMuted(m_pSelector, n);
}

void QTriggerWidget::UpdateTriggerModeSelector()
{
    int n = 0;
    if (GetTriggerMode(n))
        SelectMuted(m_pMode, n);
}

void QTriggerWidget::UpdateTriggerSourceSelector()
{
    int n = 0;
    if (GetTriggerSource(n)) {
        SelectMuted(m_pSource, n);
        // Whether a software trigger makes sense depends on the source, so its controls are
        // refreshed along with the list.
        EnableSoftWareBtn(IsSoftWareBtnEnabled());
    }
}

void QTriggerWidget::UpdateTriggerActSelector()
{
    int n = 0;
    if (GetTriggerActivation(n))
        SelectMuted(m_pActivation, n);
}

void QTriggerWidget::UpdateLineSelector()
{
    int n = 0;
    if (GetLineSelector(n))
        SelectMuted(m_pLineSelector, n);
}

void QTriggerWidget::UpdateLineMode()
{
    int n = 0;
    if (!GetLineMode(n))
        return;
    // A locked line mode is still shown but cannot be edited. The lock is read anew each time, so
    // the list opens up again once the lock is gone.
    m_pLineMode->setEnabled(!IsLineModeLocked());
    SelectMuted(m_pLineMode, n);
}

void QTriggerWidget::UpdateTriggerDelay()
{
    // Enabled up front and disabled again only in the failure branch, so a control greyed out by
    // an earlier failed read recovers.
    m_pDelay->setEnabled(true);
    float v = 0, mx = 0, mn = 0;
    if (GetTriggerDelay(v, mx, mn)) {
        // Loading the range may move the slider: muted, so nothing is written.
        m_pDelay->SetUpdateFlage(true);
        m_pDelay->SetRange(mn, mx);
        m_pDelay->SetValue(v);
        m_pDelay->SetUpdateFlage(false);
        // The format prints six decimals, so a limit of 3 appears as 3.000000.
        m_pMaxValue->setText(QString::asprintf("%f", double(mx)));
        m_pMinValue->setText(QString::asprintf("%f", double(mn)));
    } else {
        m_pDelay->setEnabled(false);
        m_pMaxValue->setText(QStringLiteral("N/A"));
        m_pMinValue->setText(QStringLiteral("N/A"));
    }
}

void QTriggerWidget::UpdateFeatures()
{
    // Either pointer is null if creation failed, and the timer also after Release.
    if (!m_pDelay || !m_pTimer)
        return;
    // The lists are filled first, because the updates that follow can only select entries that are
    // already there.
    UpdateCommboxInfo();
    UpdateTriggerSelector();
    UpdateTriggerModeSelector();
    UpdateTriggerSourceSelector();
    UpdateTriggerActSelector();
    UpdateLineSelector();
    UpdateLineMode();
    UpdateTriggerDelay();
}

// Loads the automatic trigger state from the manager, then enables or disables the four software
// trigger controls. A page reload ends up here too whenever the trigger source can be read.
void QTriggerWidget::EnableSoftWareBtn(bool bEnable)
{
    if (!m_pTriggerBtn || !m_pIntervalCheck || !m_pIntervalBox || !m_pIntervalUnit)
        return;
    bool bOn = false;
    unsigned int nPeriod = 1000; // what an unbound page shows
    if (QClassfiedFeatureManager* p = Manager())
        p->GetAutoSoftwareTrig(bOn, nPeriod);
    // The unsigned period is capped before the cast to int and then raised to the minimum:
    // 4000000000 becomes 1000000000, and 0 becomes 1.
    m_nInterval = qMax(kMinInterval, int(qMin(nPeriod, 1000000000u)));
    // m_nInterval has to be set by now. If the check state changes, OnCheckAutoTimer runs inside
    // setChecked, starts or stops the timer and passes the interval to the manager.
    m_pIntervalCheck->setChecked(bOn);
    m_pIntervalBox->setValue(m_nInterval);
    for (QWidget* w : {static_cast<QWidget*>(m_pTriggerBtn), static_cast<QWidget*>(m_pIntervalCheck),
                       static_cast<QWidget*>(m_pIntervalBox), static_cast<QWidget*>(m_pIntervalUnit)})
        w->setEnabled(bEnable);
    // The loop has just enabled all four controls. While the automatic trigger is on, the button
    // and the interval box go off again, and the check box remains as the way to stop it.
    if (bEnable) {
        if (m_pIntervalCheck->isChecked()) {
            m_pTriggerBtn->setEnabled(false);
            m_pIntervalBox->setEnabled(false);
        } else {
            m_pIntervalBox->setEnabled(true);
        }
    }
}

// ---- writes ----

bool QTriggerWidget::WriteEnum(const QString& strNodeName, int nValue)
{
    // False means no manager or a failed write; the calling slots then return without refreshing
    // anything.
    QClassfiedFeatureManager* p = Manager();
    const QByteArray name = strNodeName.toLatin1();
    return p && p->SetEnumerationNodePropertyValue(name.constData(), nValue);
}

bool QTriggerWidget::SetSelectorChanged(QString strNodeName, int nValue, QPropertyComboBox*)
{
    if (!WriteEnum(strNodeName, nValue))
        return false;
    // Mode, source, activation and delay belong to the selected trigger, so they are read again
    // for the new one.
    UpdateFeatures();
    return true;
}

bool QTriggerWidget::SetSourceChanged(QString strNodeName, int nValue, QPropertyComboBox*)
{
    if (!WriteEnum(strNodeName, nValue))
        return false;
    // Runs even if the source cannot be read back, a case in which the reload would leave these
    // controls untouched.
    EnableSoftWareBtn(IsSoftWareBtnEnabled());
    UpdateFeatures();
    return true;
}

bool QTriggerWidget::SetTriggerActiveChanged(QString strNodeName, int nValue, QPropertyComboBox*)
{
    if (!WriteEnum(strNodeName, nValue))
        return false;
    UpdateFeatures();
    return true;
}

bool QTriggerWidget::SetLineSelectorChanged(QString strNodeName, int nValue, QPropertyComboBox*)
{
    if (!WriteEnum(strNodeName, nValue))
        return false;
    // The line mode belongs to the selected line, so both its value and its lock have to be read
    // again.
    UpdateFeatures();
    return true;
}

bool QTriggerWidget::SetLineModeChanged(QString strNodeName, int nValue, QPropertyComboBox*)
{
    if (!WriteEnum(strNodeName, nValue))
        return false;
    UpdateFeatures();
    return true;
}

// Modes 0 and 1 notify the manager on opposite sides of the write; any other value is written
// without notice.
bool QTriggerWidget::SetModeChanged(QString strNodeName, int nValue, QPropertyComboBox*)
{
    QClassfiedFeatureManager* p = Manager();
    // The display-rate control must stop waiting for triggers before the
    // camera stops sending them.
    if (nValue == 0 && p)
        p->OnTriggerModeChanged(0);
    // When switching to mode 1, a failed write returns before the manager is told, so the display
    // does not start waiting for triggers that are not set up.
    if (!WriteEnum(strNodeName, nValue))
        return false;
    if (nValue == 1) {
        // The camera takes a moment before it honours triggers; the display
        // learns the mode only then.
        QThread::msleep(500);
        if (p)
            p->OnTriggerModeChanged(1);
    }
    // Only the software trigger controls are refreshed here; the lists and the delay are not read
    // again.
    EnableSoftWareBtn(IsSoftWareBtnEnabled());
    return true;
}

bool QTriggerWidget::SetTrigDelay(float fValue)
{
    QClassfiedFeatureManager* p = Manager();
    if (!p)
        return false;
    // Same order as in GetTriggerDelay: float first, integer second. An integer node gets the
    // delay with its fraction cut off, so 12.9 is written as 12.
    if (p->SetFloatNodePropertyValue("TriggerDelay", fValue))
        return true;
    return p->SetIntegerNodePropertyValue("TriggerDelay", static_cast<long long>(std::trunc(double(fValue)))) != 0;
}

void QTriggerWidget::OnSoftWareBtn()
{
    if (QClassfiedFeatureManager* p = Manager())
        p->SetCommandNodePropertyValue("TriggerSoftware");
}

void QTriggerWidget::OnCheckAutoTimer(int nState)
{
    if (!m_pIntervalCheck || !m_pIntervalBox)
        return;
    QClassfiedFeatureManager* p = Manager();
    // Qt reports 0 for unchecked, so any other state counts as on. The interval box is locked
    // while the timer runs, because the timer takes its period only at the start.
    if (nState != 0) {
        m_pTriggerBtn->setEnabled(false);
        m_pIntervalBox->setEnabled(false);
        if (p)
            p->SetAutoSoftwareTrig(true, unsigned(m_nInterval));
        // With an interval of 0 a QTimer fires on every pass of the event loop; the lower bound
        // rules that out.
        m_pTimer->start(qMax(kMinInterval, m_nInterval));
    } else {
        m_pTriggerBtn->setEnabled(true);
        m_pIntervalBox->setEnabled(true);
        if (p)
            p->SetAutoSoftwareTrig(false, unsigned(m_nInterval));
        m_pTimer->stop();
    }
}

void QTriggerWidget::OnTimerSpinChanged(int nValue)
{
    // Only stores the value. The timer and the manager get it when OnCheckAutoTimer next runs.
    m_nInterval = qMax(kMinInterval, nValue);
}

void QTriggerWidget::OnTimerSoftwareTrigger()
{
    if (!m_pIntervalCheck || !m_pIntervalBox)
        return;
    // Each timeout goes through the manager's own automatic trigger call, not through the
    // TriggerSoftware command that the button sends.
    if (QClassfiedFeatureManager* p = Manager())
        p->ExcuteAutoSoftwareTrigger();
}

// ---- language ----

void QTriggerWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

void QTriggerWidget::RefreshWidgetInfo()
{
    // This is the last captioned control CreatCtrls builds, so if it exists, so do all those
    // renamed below. The minimum and maximum values are left out, as they hold numbers or N/A.
    if (!m_pIntervalUnit)
        return;
    m_pSelectorGroup->setTitle(tr("Trigger Option"));
    m_pModeGroup->setTitle(tr("Trigger Mode"));
    m_pSourceGroup->setTitle(tr("Trigger Source"));
    m_pActivationGroup->setTitle(tr("Trigger Activation"));
    m_pLineSelectorGroup->setTitle(tr("Line Option"));
    m_pLineModeGroup->setTitle(tr("Line Mode"));
    m_pDelayGroup->setTitle(tr("Trigger Delay"));
    m_pDelayUnit->setText(tr("μs"));
    m_pMinCaption->setText(tr("Min. Trigger Delay:"));
    m_pMaxCaption->setText(tr("Max. Trigger Delay:"));
    m_pTriggerBtn->setText(tr("Software Triggering"));
    m_pIntervalCheck->setText(tr("Fixed Interval"));
    m_pIntervalUnit->setText(tr("ms"));
}
