/*
 * Keeps a slider and a text field on the same number and reports changes through SigChanged. The
 * limits are held in slider units, which are hundredths in float mode and whole numbers otherwise.
 * Typed text is parsed, limited and passed to the slider, whose valueChanged signal then updates
 * the text and notifies the owner. Set the range before the value, because values are limited to
 * it.
 */
#include "QSliderSpinCtrl.h"

#include "QLineEditEx.h"
#include "QSliderEx.h"

#include <QHBoxLayout>

#include <cmath>
#include <limits>

namespace {

// Converting an out-of-range double to int is undefined in C++, so the limits are tested first.
// NaN needs its own test, as it fails both comparisons.
int ClampToInt(double fValue)
{
    if (!(fValue == fValue)) // NaN
        return 0;
    if (fValue >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (fValue <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(fValue);
}

} // namespace

QSliderSpinCtrl::QSliderSpinCtrl(QWidget* parent, int nMode)
    : QWidget(nullptr)
    , m_nMode(nMode)
{
    Q_UNUSED(parent);
    // A failed setup may leave the child pointers null, so nothing below may run.
    if (!InitWidget())
        return;
    QFont f = m_pLineEdit->font();
    f.setFamily(QStringLiteral("FZShuSong-Z01S"));
    f.setPixelSize(12);
    m_pLineEdit->setFont(f);
    m_pLineEdit->setMinimumWidth(35);
    SetRange(0, 100);
    SetValue(0);
}

QSliderSpinCtrl::~QSliderSpinCtrl() = default;

bool QSliderSpinCtrl::InitWidget()
{
    setFixedHeight(32);
    return CreatCtrls() && InitSlots() && InitLayout();
}

bool QSliderSpinCtrl::CreatCtrls()
{
    try {
        m_pSlider = new QSliderEx(Qt::Horizontal, this);
        m_pLineEdit = new QLineEditEx(this);
        m_pLineEdit->setFixedHeight(20);
        m_pLayout = new QHBoxLayout();
    } catch (...) {
        return false;
    }
    return true;
}

bool QSliderSpinCtrl::InitSlots()
{
    if (!connect(m_pSlider, &QSlider::valueChanged, this, &QSliderSpinCtrl::OnSliderValueChanged))
        return false;
    // editingFinished comes on Return or loss of focus, so half-typed numbers do not move the
    // slider.
    if (!connect(m_pLineEdit, &QLineEdit::editingFinished, this, &QSliderSpinCtrl::OnEditValueChanged))
        return false;
    // Reads the text again, which in integer mode also pulls a slider position between two steps
    // onto the increment grid.
    return bool(connect(m_pSlider, &QSliderEx::SigSaveParam, this, &QSliderSpinCtrl::OnEditValueChanged));
}

bool QSliderSpinCtrl::InitLayout()
{
    if (!m_pSlider || !m_pLineEdit || !m_pLayout)
        return false;
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->addWidget(m_pSlider, 3);
    m_pLayout->addWidget(m_pLineEdit, 1);
    setLayout(m_pLayout);
    return true;
}

// Nulling the pointers lets the setters and slots return early afterwards.
void QSliderSpinCtrl::Release()
{
    delete m_pLayout;
    m_pLayout = nullptr;
    delete m_pSlider;
    m_pSlider = nullptr;
    delete m_pLineEdit;
    m_pLineEdit = nullptr;
}

int QSliderSpinCtrl::ToSlider(float fValue)
{
    // Rounding matters: 0.29f times 100 is slightly below 29 and would truncate to 28.
    return ClampToInt(std::round(double(fValue) * 100.0));
}

void QSliderSpinCtrl::SetRange(float fMin, float fMax)
{
    if (!m_pSlider)
        return;
    if (IsFloat()) {
        m_nMin = ToSlider(fMin);
        m_nMax = ToSlider(fMax);
    } else {
        m_nMin = ClampToInt(std::trunc(double(fMin)));
        m_nMax = ClampToInt(std::trunc(double(fMax)));
    }
    // Qt moves a slider position that falls outside the new range, which can emit SigChanged
    // unless muted.
    m_pSlider->setRange(m_nMin, m_nMax);
}

void QSliderSpinCtrl::SetMaxValue(int nMax)
{
    if (!m_pSlider)
        return;
    // Taken in slider units without scaling: 500 means 5.00 in float mode.
    m_nMax = nMax;
    m_pSlider->setMaximum(nMax);
}

void QSliderSpinCtrl::SetInc(int nInc)
{
    if (!m_pSlider)
        return;
    m_nInc = nInc < 1 ? 1 : nInc; // an increment below 1 counts as 1
    m_pSlider->setSingleStep(m_nInc);
}

// Rounds towards the minimum: with minimum 10 and increment 4, 17 is 7 above it, one whole step,
// and becomes 14. The 64-bit difference avoids overflow with a negative minimum.
void QSliderSpinCtrl::OnIncCtrol(int& nValue)
{
    const int nInc = m_nInc < 1 ? 1 : m_nInc;
    const long long d = static_cast<long long>(nValue) - m_nMin;
    if (d % nInc != 0)
        nValue = static_cast<int>(m_nMin + (d / nInc) * nInc);
}

void QSliderSpinCtrl::SetValue(float fValue)
{
    if (!m_pSlider || !m_pLineEdit)
        return;
    if (IsFloat()) {
        int x = ToSlider(fValue);
        // With a maximum of 10000, a value of 120 gives 12000 and is cut to 100.00, which is also
        // what gets reported.
        if (x > m_nMax) {
            fValue = float(m_nMax) / 100.0f;
            x = m_nMax;
        } else if (x < m_nMin) {
            fValue = float(m_nMin) / 100.0f;
            x = m_nMin;
        }
        m_pSlider->setValue(x);
        m_pLineEdit->setText(QString::asprintf("%.2f", double(x) / 100.0));
    } else {
        int n = ClampToInt(std::trunc(double(fValue)));
        OnIncCtrol(n);
        if (n > m_nMax)
            n = m_nMax;
        else if (n < m_nMin)
            n = m_nMin;
        m_pSlider->setValue(n);
        m_pLineEdit->setText(QString::asprintf("%d", n));
    }
    // Emitted even when the slider did not move and so sent no signal of its own.
    if (!m_bMute)
        emit SigChanged(fValue);
}

void QSliderSpinCtrl::SetUpdateFlage(bool bMute)
{
    m_bMute = bMute;
}

void QSliderSpinCtrl::OnSliderValueChanged(int nValue)
{
    if (!m_pLineEdit)
        return;
    float f = float(nValue);
    if (IsFloat()) {
        f = float(nValue) / 100.0f;
        m_pLineEdit->setText(QString::asprintf("%.2f", double(nValue) / 100.0));
    } else {
        m_pLineEdit->setText(QString::asprintf("%d", nValue));
    }
    if (!m_bMute)
        emit SigChanged(f);
}

void QSliderSpinCtrl::OnEditValueChanged()
{
    if (!m_pSlider || !m_pLineEdit)
        return;
    bool bOk = false;
    double f = m_pLineEdit->text().trimmed().toDouble(&bOk);
    // Unreadable text counts as 0 and is then limited: with a range of 1 to 4095 it becomes 1.
    if (!bOk)
        f = 0.0;
    if (IsFloat()) {
        int x = ClampToInt(std::round(f * 100.0));
        if (x < m_nMin)
            x = m_nMin;
        if (x > m_nMax)
            x = m_nMax;
        m_pLineEdit->setText(QString::asprintf("%.2f", double(x) / 100.0));
        m_pSlider->setValue(x);
    } else {
        if (f < m_nMin)
            f = m_nMin;
        if (f > m_nMax)
            f = m_nMax;
        // Snapping after limiting keeps the result in range: for 0 to 10 with increment 4, 13
        // becomes 10, then 8.
        int n = ClampToInt(std::trunc(f));
        OnIncCtrol(n);
        m_pLineEdit->setText(QString::asprintf("%d", n));
        m_pSlider->setValue(n);
    }
}
