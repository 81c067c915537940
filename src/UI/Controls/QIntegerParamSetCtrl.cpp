/*
 * Keeps a slider and an integer box on the same number and decides when a change is committed.
 * Slider movement is merely mirrored into the box; a release, or a value reported by the box, goes
 * through OnSliderReleased, which compares it with the last commit, snaps it and emits. A node
 * name has to be set first, since commits are dropped while it is empty.
 */
#include "QIntegerParamSetCtrl.h"

#include "QPropertyLineEdit.h"
#include "QSliderEx.h"

#include <QHBoxLayout>

#include <new>

QIntegerParamSetCtrl::QIntegerParamSetCtrl(QWidget* parent)
    : QWidget(parent)
{
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
}

QIntegerParamSetCtrl::~QIntegerParamSetCtrl() = default;

bool QIntegerParamSetCtrl::InitWidget()
{
    m_pSlider = new (std::nothrow) QSliderEx(Qt::Horizontal, this);
    if (!m_pSlider)
        return false;
    m_pLineEdit = new (std::nothrow) QPropertyLineEdit(this);
    if (!m_pLineEdit)
        return false;
    m_pLineEdit->setFixedWidth(60);
    m_pLineEdit->SetText(QStringLiteral("0"), QPropertyLineEdit::TYPE_INTEGER);
    m_pLayout = new (std::nothrow) QHBoxLayout();
    if (!m_pLayout)
        return false;
    m_pLayout->addWidget(m_pSlider);
    m_pLayout->addWidget(m_pLineEdit);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(10);
    setLayout(m_pLayout);

    if (!connect(m_pSlider, &QSliderEx::valueChanged, this, &QIntegerParamSetCtrl::OnValueChanged))
        return false;
    if (!connect(m_pSlider, &QSliderEx::sliderReleased, this, &QIntegerParamSetCtrl::OnSliderReleased))
        return false;
    // Emitted on every mouse release, also after a click on the groove.
    if (!connect(m_pSlider, &QSliderEx::SigSaveParam, this, &QIntegerParamSetCtrl::OnSliderReleased))
        return false;
    if (!connect(m_pLineEdit, &QPropertyLineEdit::SigIntegerPropertyChanged, this,
                 &QIntegerParamSetCtrl::OnIntegerPropertyChanged))
        return false;
    return true;
}

// Nulls what it deletes, because the other methods test these pointers: after this call GetValue
// returns 0 and commits do nothing.
void QIntegerParamSetCtrl::Release()
{
    delete m_pSlider;
    m_pSlider = nullptr;
    delete m_pLayout;
    m_pLayout = nullptr;
}

void QIntegerParamSetCtrl::SetNodeName(QString strNodeName)
{
    m_strNodeName = strNodeName;
    if (m_pLineEdit)
        m_pLineEdit->SetNodeName(strNodeName);
}

void QIntegerParamSetCtrl::SetRange(int nMin, int nMax)
{
    if (!m_pSlider || !m_pLineEdit)
        return;
    // Qt moves a slider value that lies outside the new range to the nearest limit. That reaches
    // the box through OnValueChanged but is not reported as a commit.
    m_pSlider->setRange(nMin, nMax);
    m_nMin = nMin;
    m_nMax = nMax;
    m_pSlider->setToolTip(tr("Range:%1 to %2").arg(nMin).arg(nMax));
    // The box is given the maximum first, the reverse of the slider's call.
    m_pLineEdit->SetRange(static_cast<qlonglong>(nMax), static_cast<qlonglong>(nMin));
}

void QIntegerParamSetCtrl::SetInc(int nInc)
{
    if (!m_pSlider || !m_pLineEdit)
        return;
    m_pSlider->setTickInterval(nInc);
    m_pSlider->setSingleStep(nInc);
    m_pSlider->setPageStep(nInc);
    m_nInc = nInc;
}

void QIntegerParamSetCtrl::SetValue(int nValue)
{
    if (m_pSlider)
        m_pSlider->setValue(nValue);
    // The slider emits nothing when it already stands at this value, so the box is written here as
    // well.
    if (m_pLineEdit)
        m_pLineEdit->SetText(QString::number(nValue), QPropertyLineEdit::TYPE_INTEGER);
    m_nValue = nValue;
}

int QIntegerParamSetCtrl::GetValue()
{
    return m_pSlider ? m_pSlider->value() : 0;
}

// Leaves m_nValue alone, so that the release can still tell that the value has moved since the
// last commit.
void QIntegerParamSetCtrl::OnValueChanged(int nValue)
{
    if (m_pLineEdit)
        m_pLineEdit->SetText(QString::number(nValue), QPropertyLineEdit::TYPE_INTEGER);
}

void QIntegerParamSetCtrl::OnSliderReleased()
{
    if (!m_pSlider || m_strNodeName.isEmpty())
        return;
    // A raw value equal to the last commit is no change (the release and the
    // mouse-release signal both arrive for one release). Anything else is
    // snapped and sent, even when it snaps back onto the last value.
    int nValue = m_pSlider->value();
    if (nValue == m_nValue)
        return;
    m_nValue = nValue;
    // Increments of 0 and 1 need no snapping, and leaving out 0 also avoids a division by zero.
    // With minimum 5, increment 10 and value 28 the remainder is 23 % 10 = 3, which gives 25. The
    // difference is taken in 64 bits because a wide range could overflow an int.
    if (static_cast<unsigned int>(m_nInc) > 1) {
        const qint64 nRemainder = (static_cast<qint64>(nValue) - m_nMin) % m_nInc;
        if (nRemainder != 0) {
            nValue = static_cast<int>(nValue - nRemainder);
            m_nValue = nValue;
        }
    }
    // Puts the snapped value on the slider, and through OnValueChanged into the box. A second
    // signal for the same release then finds the slider equal to m_nValue and stops.
    m_pSlider->setValue(nValue);
    emit SigValueChanged(m_strNodeName, nValue);
}

void QIntegerParamSetCtrl::OnIntegerPropertyChanged(QString strNodeName, qlonglong nValue)
{
    Q_UNUSED(strNodeName);
    if (!m_pSlider)
        return;
    // The slider limits the number to its range before the common commit path reads it back, so a
    // typed value is snapped and reported just like a dragged one.
    m_pSlider->setValue(static_cast<int>(nValue));
    OnSliderReleased();
}
