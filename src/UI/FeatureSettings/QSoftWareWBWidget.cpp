/*
 * Shows the software white-balance settings and passes edits to the shared
 * QClassfiedFeatureManager. The gains on the sliders are twice the manager's numbers: UpdateWbCtrl
 * doubles what it reads and SendGains halves what it writes, with m_stShown holding the doubled
 * values between them. Controls are filled before their signals are connected, and gain refreshes
 * are muted, so showing a value does not write it back. Changing the mode also decides whether the
 * gains can be edited.
 */
#include "QSoftWareWBWidget.h"

#include "QClassfiedFeatureManager.h"
#include "QComboBoxEx.h"
#include "QRealPlayWidget.h"
#include "QSliderSpinCtrl.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

namespace {

// Only marked for translation here; tr() looks the text up at use, so a language change can fetch
// it again.
const char* const kGainNames[3] = {QT_TRANSLATE_NOOP("QSoftWareWBWidget", "W.B(Red)"),
                                   QT_TRANSLATE_NOOP("QSoftWareWBWidget", "W.B(Green)"),
                                   QT_TRANSLATE_NOOP("QSoftWareWBWidget", "W.B(Blue)")};

} // namespace

QSoftWareWBWidget::QSoftWareWBWidget(QWidget* parent)
    : QWidget(nullptr)
{
    Q_UNUSED(parent);
    memset(&m_stShown, 0, sizeof(m_stShown));
    m_stShown.nRed = m_stShown.nGreen = m_stShown.nBlue = 1;
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::white));
    setPalette(pal);
    setAutoFillBackground(true);
    InitWidget();
}

// The explicit delete also detaches the area from any Qt parent, so it is not freed a second time.
QSoftWareWBWidget::~QSoftWareWBWidget()
{
    delete m_pDrawArea; // top-level: no parent frees it
}

bool QSoftWareWBWidget::InitWidget()
{
    return CreatCtrls() && InitSlots() && InitLayout();
}

bool QSoftWareWBWidget::CreatCtrls()
{
    try {
        m_pDrawArea = new QRealPlayWidget(this, 600, 400);
        m_pInterpolationLabel = new QLabel(tr("Interpolation"));
        m_pInterpolationLabel->setStyleSheet(
            QStringLiteral("color:#666666;font-size:13px;font-family:FZShuSong-Z01S;"));
        m_pInterpolation = new QComboBoxEx(this, COMBOBOX_STYLE_DARK);
        m_pInterpolation->setFixedHeight(26);
        m_pInterpolation->addItem(tr("Nearest Neighbor"), 0);
        m_pInterpolation->addItem(tr(" Bilinear"), 1);
        m_pInterpolation->addItem(tr("Hamilton"), 2);
        m_pMode = new QComboBoxEx(this, COMBOBOX_STYLE_DARK);
        m_pMode->setFixedHeight(30);
        m_pMode->addItem(QStringLiteral("Off"));
        m_pMode->addItem(QStringLiteral("Once"));
        m_pMode->addItem(QStringLiteral("Continuous"));
        // No slot is connected yet, so this selection sends no mode to the manager.
        m_pMode->setCurrentIndex(2);
        for (int i = 0; i < 3; ++i) {
            m_pGainLabels[i] = new QLabel(tr(kGainNames[i]), this);
            m_pGains[i] = new QSliderSpinCtrl(this, 0);
            // The control's constructor ignores its parent argument and no layout adopts these
            // sliders, so ownership has to be set here.
            m_pGains[i]->setParent(this);
            // The constructor left the value at 0; the new minimum lifts it to 1.
            m_pGains[i]->SetRange(1, 4095);
        }
    } catch (...) {
        return false;
    }
    return true;
}

// Must follow CreatCtrls: adding the first entry to an empty combo box changes its index, which
// would otherwise already call the handlers.
bool QSoftWareWBWidget::InitSlots()
{
    using W = QSoftWareWBWidget;
    bool b = connect(m_pInterpolation, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                     &W::OnInterpolationChanged);
    b = b && connect(m_pMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &W::OnWbCommChanged);
    b = b && connect(m_pGains[0], &QSliderSpinCtrl::SigChanged, this, &W::OnWbRedChanged);
    b = b && connect(m_pGains[1], &QSliderSpinCtrl::SigChanged, this, &W::OnWbGreenChanged);
    b = b && connect(m_pGains[2], &QSliderSpinCtrl::SigChanged, this, &W::OnWbBlueChanged);
    return b;
}

bool QSoftWareWBWidget::InitLayout()
{
    auto* pMain = new QVBoxLayout();
    pMain->setSpacing(10);
    auto* pArea = new QHBoxLayout();
    pArea->addStretch();
    pArea->addWidget(m_pDrawArea);
    pArea->addStretch();
    pMain->addLayout(pArea);
    auto* pRow = new QHBoxLayout();
    pRow->setContentsMargins(60, 60, 60, 60);
    pRow->setSpacing(20);
    pRow->addWidget(m_pInterpolationLabel);
    pRow->addWidget(m_pInterpolation);
    pRow->addStretch();
    pMain->addLayout(pRow);
    pMain->addStretch();
    // This makes the panel the parent of the laid-out area and label, which were created without
    // one.
    setLayout(pMain);
    // The mode list and the gains are built and wired but not laid out.
    m_pMode->hide();
    for (int i = 0; i < 3; ++i) {
        m_pGainLabels[i]->hide();
        m_pGains[i]->hide();
    }
    return true;
}

bool QSoftWareWBWidget::IsBayerFrame()
{
    QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance();
    // Without a manager the answer is false, which disables the controls in EnabledAllCtrls.
    return p && p->IsBayerFrame();
}

void QSoftWareWBWidget::EnabledAllCtrls(bool bEnable)
{
    if (!m_pMode || !m_pInterpolation || !m_pInterpolationLabel)
        return;
    m_pMode->setEnabled(bEnable);
    EnabledWbCtrls(bEnable);
    m_pInterpolationLabel->setEnabled(bEnable);
    m_pInterpolation->setEnabled(bEnable);
}

void QSoftWareWBWidget::EnabledWbCtrls(bool bEnable)
{
    for (int i = 0; i < 3; ++i) {
        if (m_pGainLabels[i])
            m_pGainLabels[i]->setEnabled(bEnable);
        if (m_pGains[i])
            m_pGains[i]->setEnabled(bEnable);
    }
}

void QSoftWareWBWidget::UpdateFeatures()
{
    if (!m_pDrawArea)
        return;
    // Asking for the id makes Qt create the native window if there is none yet.
    m_pDrawArea->winId();
    EnabledAllCtrls(IsBayerFrame());
    UpdateWbCtrl();
    // Has to come last, because UpdateWbCtrl enables the gains and would undo the lock for mode 2.
    EnabledWbCtrls(m_nMode != 2);
}

// Reads the gains and doubles them for display: 256 from the manager is shown as 512.
void QSoftWareWBWidget::UpdateWbCtrl()
{
    EnabledWbCtrls(true);
    if (QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance())
        p->GetBayerWb(m_stShown);
    m_stShown.nRed = uint16_t(m_stShown.nRed * 2);
    m_stShown.nGreen = uint16_t(m_stShown.nGreen * 2);
    m_stShown.nBlue = uint16_t(m_stShown.nBlue * 2);
    const uint16_t gains[3] = {m_stShown.nRed, m_stShown.nGreen, m_stShown.nBlue};
    for (int i = 0; i < 3; ++i) {
        // Unmuted, SetValue would reach the gain handlers and write the values just read back to
        // the manager.
        m_pGains[i]->SetUpdateFlage(true);
        m_pGains[i]->SetValue(float(gains[i]));
        m_pGains[i]->SetUpdateFlage(false);
    }
}

// Sends all three gains even if one changed. The shift drops an odd unit: 301 is sent as 150,
// which reads back as 300.
void QSoftWareWBWidget::SendGains()
{
    QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance();
    if (!p)
        return;
    _JA_WHITE_BALANCE_PARAM_ st;
    memset(&st, 0, sizeof(st));
    st.nRed = uint16_t(m_stShown.nRed >> 1);
    st.nGreen = uint16_t(m_stShown.nGreen >> 1);
    st.nBlue = uint16_t(m_stShown.nBlue >> 1);
    p->SetBayerWb(st);
}

// Replaces one channel of m_stShown; the other two go out as last shown. The green and blue
// handlers work the same way.
void QSoftWareWBWidget::OnWbRedChanged(float f)
{
    m_stShown.nRed = uint16_t(std::trunc(double(f)));
    SendGains();
}

void QSoftWareWBWidget::OnWbGreenChanged(float f)
{
    m_stShown.nGreen = uint16_t(std::trunc(double(f)));
    SendGains();
}

void QSoftWareWBWidget::OnWbBlueChanged(float f)
{
    m_stShown.nBlue = uint16_t(std::trunc(double(f)));
    SendGains();
}

void QSoftWareWBWidget::OnInterpolationChanged(int nIndex)
{
    QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance();
    // The row number itself is sent, so the order of the entries matters. Qt reports -1 when
    // nothing is selected.
    if (p && nIndex >= 0)
        p->SetBayerInterpolation(nIndex);
}

void QSoftWareWBWidget::OnWbCommChanged(int nIndex)
{
    if (nIndex < 0 || nIndex > 2)
        return;
    m_nMode = nIndex;
    // The row is cast straight to the enum, so the list order must match its values.
    if (QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance())
        p->SetBayerWbMode(static_cast<_BAYER_WB_MODE_>(m_nMode));
    if (m_nMode == 2) {
        EnabledWbCtrls(false);
    } else if (m_nMode == 0) {
        UpdateWbCtrl();
    } else {
        // "Once": the camera object balances over about a second, then the
        // mode falls back to off and the result is shown.
        QThread::msleep(1000);
        // Calls this handler again at once with index 0, which stores mode 0 and sends it to the
        // manager before the next line runs.
        m_pMode->setCurrentIndex(0);
        UpdateWbCtrl();
    }
}

void QSoftWareWBWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

void QSoftWareWBWidget::RefreshWidgetInfo()
{
    if (!m_pInterpolationLabel || !m_pInterpolation)
        return;
    m_pInterpolationLabel->setText(tr("Interpolation"));
    // Renaming entries in place keeps the selection and does not fire currentIndexChanged, as
    // clearing and refilling would. The positions must match the order in CreatCtrls.
    m_pInterpolation->setItemText(0, tr("Nearest Neighbor"));
    m_pInterpolation->setItemText(1, tr(" Bilinear"));
    m_pInterpolation->setItemText(2, tr("Hamilton"));
    for (int i = 0; i < 3; ++i)
        if (m_pGainLabels[i])
            m_pGainLabels[i]->setText(tr(kGainNames[i]));
}
