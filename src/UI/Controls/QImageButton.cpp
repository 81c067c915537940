/*
 * Turns state images or colours into style sheet rules addressed to one button's object name and
 * lets Qt pick the rule for the current mouse state. SetBtnImage stores the plain set and
 * SetCheckable the checked set; SetCheck rebuilds the sheet from one of them, and a click on a
 * checkable button switches sets before the click is reported. Presses and releases pass a gate
 * that the main edition can close for a short time.
 */
#include "QImageButton.h"

#include <QMouseEvent>
#include <QTimer>

#include <new>

// The constructor takes the value and then adds one, so the first button becomes QImageButton1 and
// the next QImageButton2.
int QImageButton::g_nBtnGuid = 1;

namespace {
// These values index both prefix tables, so the enum and the two tables have to keep the same
// order.
enum { StateNormal, StateHover, StatePressed, StateDisabled };
const char* const kImagePrefix[] = {"{border-image:url(", ":hover{border-image:url(",
                                    ":pressed{border-image:url(", ":disabled{border-image:url("};
const char* const kColorPrefix[] = {"{background-color:", ":hover{background-color:",
                                    ":pressed{background-color:", ":disabled{background-color:"};
const char* const kImageSuffix = ") 5; border-width: 5;}";
const char* const kColorSuffix = ";}";
} // namespace

QImageButton::QImageButton(bool bColorMode)
    : QPushButton(nullptr)
    , m_bColorMode(bColorMode)
{
    // Each button keys its rules to a name of its own, so that the images of
    // one button never reach another.
    m_strObjectName = QStringLiteral("QImageButton") + QString::number(g_nBtnGuid++);
    setObjectName(m_strObjectName);
    connect(this, SIGNAL(clicked()), this, SLOT(OnButtonClicked()));
#ifdef JAS_EDITION_MAIN
    m_pControlTimer = new (std::nothrow) QTimer(this);
    if (m_pControlTimer)
        connect(m_pControlTimer, SIGNAL(timeout()), this, SLOT(OnControlTimeout()));
#endif
}

QImageButton::~QImageButton() = default;

// Builds one rule. For the name QImageButton3, the hover state and a.png it gives
// #QImageButton3:hover{border-image:url(a.png) 5; border-width: 5;}, and in colour mode with red
// #QImageButton3:hover{background-color:red;}.
QString QImageButton::Rule(int nState, const QString& strValue, bool bDisabledAsBackground) const
{
    QString rule = QStringLiteral("#") + m_strObjectName;
    if (m_bColorMode)
        return rule + kColorPrefix[nState] + strValue + kColorSuffix;
    if (bDisabledAsBackground)
        return rule + QStringLiteral(":disabled{background-image:url(") + strValue + kImageSuffix;
    return rule + kImagePrefix[nState] + strValue + kImageSuffix;
}

// An empty argument keeps the stored value but adds no rule to the sheet set here; the stored
// value comes back with the next SetCheck(false).
void QImageButton::SetBtnImage(const QString& strNormal, const QString& strHover, const QString& strPressed,
                               const QString& strDisabled)
{
    QString sheet;
    if (!strNormal.isEmpty()) {
        m_strNormal = strNormal;
        sheet += Rule(StateNormal, strNormal);
    }
    if (!strHover.isEmpty()) {
        m_strHover = strHover;
        sheet += Rule(StateHover, strHover);
    }
    // Follows the hover rule because a pressed button is usually hovered too, and of two equally
    // specific rules Qt applies the later one.
    if (!strPressed.isEmpty()) {
        m_strPressed = strPressed;
        sheet += Rule(StatePressed, strPressed);
    }
    if (!strDisabled.isEmpty()) {
        m_strDisabled = strDisabled;
        sheet += Rule(StateDisabled, strDisabled);
    }
#ifdef JAS_EDITION_MAIN
    // Hides the drop-down arrow Qt draws for a button that carries a menu.
    sheet += QStringLiteral("#") + m_strObjectName
        + QStringLiteral("::menu-indicator {top: 80px; left: 80px; width:0px;height:0px;}");
#endif
    setStyleSheet(sheet);
    update();
}

// Stores the checked set without touching the sheet, so the new images appear with the next
// SetCheck or click. An empty argument keeps the earlier value.
void QImageButton::SetCheckable(bool bCheckable, const QString& strNormal, const QString& strHover,
                                const QString& strPressed)
{
    m_bCheckable = bCheckable;
    m_bChecked = false;
    if (!strNormal.isEmpty())
        m_strCheckNormal = strNormal;
    if (!strHover.isEmpty())
        m_strCheckHover = strHover;
    if (!strPressed.isEmpty())
        m_strCheckPressed = strPressed;
}

void QImageButton::SetCheck(bool bCheck)
{
    const QString& normal = bCheck ? m_strCheckNormal : m_strNormal;
    const QString& hover = bCheck ? m_strCheckHover : m_strHover;
    const QString& pressed = bCheck ? m_strCheckPressed : m_strPressed;
    QString sheet;
    if (!normal.isEmpty())
        sheet += Rule(StateNormal, normal);
    if (!hover.isEmpty())
        sheet += Rule(StateHover, hover);
    if (!pressed.isEmpty())
        sheet += Rule(StatePressed, pressed);
    if (!m_strDisabled.isEmpty())
        sheet += Rule(StateDisabled, m_strDisabled, !m_bColorMode);
    m_bChecked = bCheck;
    setStyleSheet(sheet);
    update();
}

// Switches before it emits, so receivers get the new state: a click on an unchecked checkable
// button reports true.
void QImageButton::OnButtonClicked()
{
    if (m_bCheckable)
        SetCheck(!m_bChecked);
    emit SigButtonClicked(m_nBtnIndex, m_bChecked);
}

void QImageButton::enterEvent(QEvent* event)
{
    QPushButton::enterEvent(event);
}

void QImageButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
}

// A press stopped here never reaches QAbstractButton, so the button does not go down and no
// clicked() follows from it.
void QImageButton::mousePressEvent(QMouseEvent* event)
{
    if (!m_bPressEnabled)
        return;
    emit SigButtonPressed(m_nBtnIndex);
    QAbstractButton::mousePressEvent(event);
}

void QImageButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_bPressEnabled)
        return;
    // Goes out before the base class handles the release and emits clicked(), so SigButtonReleased
    // precedes SigButtonClicked.
    emit SigButtonReleased(m_nBtnIndex);
    QAbstractButton::mouseReleaseEvent(event);
}

#ifdef JAS_EDITION_MAIN
void QImageButton::ControlClickEvent()
{
    // Without a timer nothing would open the gate again, so it is left open.
    if (!m_pControlTimer)
        return;
    m_bPressEnabled = false;
    m_pControlTimer->start(200);
}

void QImageButton::OnControlTimeout()
{
    // A QTimer repeats by default; stopping it makes one pause of one start.
    if (m_pControlTimer)
        m_pControlTimer->stop();
    m_bPressEnabled = true;
}
#endif
