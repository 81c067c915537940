#include "QPropertyLineEdit.h"

#include "QFunction.h"

#include <QByteArray>
#include <QKeyEvent>

#include <cmath>

namespace {

// Distance kept from both ends of a float range: a committed value never
// lies on an end, where some cameras refuse the write after rounding.
const double kFloatMargin = 0.001;

}

QPropertyLineEdit::QPropertyLineEdit(QWidget* parent)
    : QLineEditEx(parent)
{
    QFont f = font();
    f.setFamily(QStringLiteral("FZShuSong-Z01S"));
    f.setPixelSize(14);
    setFont(f);
}

QPropertyLineEdit::~QPropertyLineEdit() = default;

void QPropertyLineEdit::SetNodeName(QString strNodeName)
{
    m_strNodeName = strNodeName;
}

void QPropertyLineEdit::SetRange(float fMax, float fMin)
{
    m_fMax = fMax;
    m_fMin = fMin;
    m_nValueType = TYPE_FLOAT;
    setToolTip(tr("Range: %1 to %2")
                   .arg(QString::number(static_cast<double>(fMin), 'f', 6))
                   .arg(QString::number(static_cast<double>(fMax), 'f', 6)));
}

void QPropertyLineEdit::SetRange(qlonglong nMax, qlonglong nMin)
{
    m_nMax = nMax;
    m_nMin = nMin;
    m_nValueType = TYPE_INTEGER;
    setToolTip(tr("Range: %1 to %2").arg(nMin).arg(nMax));
}

void QPropertyLineEdit::SetStringLength(int nLength)
{
    m_nStringLength = nLength;
    m_nValueType = TYPE_STRING;
    setToolTip(tr("Length Limit: %1").arg(nLength < 1 ? nLength : nLength - 1));
}

void QPropertyLineEdit::SetText(QString strText, int nType)
{
    m_nValueType = nType;
    QString strShown;
    switch (nType) {
    case TYPE_HEX:
        strShown = QFunction::Int2HexNumberQString(static_cast<int>(strText.toLongLong()));
        break;
    case TYPE_IPADDRESS:
    case TYPE_SUBNETMASK:
        strShown = QFunction::GetIP(static_cast<unsigned int>(strText.toLongLong()));
        break;
    case TYPE_MACADDRESS:
        strShown = QFunction::GetMacAddr(strText.toULongLong());
        break;
    default:
        strShown = strText;
        break;
    }
    setText(strShown);
    m_strLastText = strShown;
}

void QPropertyLineEdit::SetFloatText(float fValue)
{
    m_nValueType = TYPE_FLOAT;
    // The small offset makes the two-decimal text round up values that sit
    // just below a step, as the camera reports them (0.996 shows as 1.00).
    const QString strShown = QString::number(static_cast<double>(fValue) + 0.003, 'f', 2);
    setText(strShown);
    m_strLastText = strShown;
}

void QPropertyLineEdit::keyPressEvent(QKeyEvent* event)
{
    // The styled edit's own Enter and focus signals are skipped on purpose:
    // this box reports through its node signals only.
    if (event && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        SaveProperty();
    QLineEdit::keyPressEvent(event);
}

void QPropertyLineEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    SaveProperty();
}

void QPropertyLineEdit::SaveProperty()
{
    if (m_strNodeName.isEmpty())
        return;
    QString strText = text();
    if (strText == m_strLastText)
        return;
    if (m_nValueType >= TYPE_MACADDRESS || m_nValueType < TYPE_STRING)
        return;

    if (m_nValueType != TYPE_STRING && strText.isEmpty()) {
        // An emptied box sends the previous value again.
        strText = m_strLastText;
        setText(strText);
    }

    switch (m_nValueType) {
    case TYPE_STRING:
        SaveString(strText);
        break;
    case TYPE_FLOAT:
        SaveFloat(strText);
        break;
    case TYPE_INTEGER:
        SaveInteger(strText);
        break;
    case TYPE_HEX:
        SaveHex(strText);
        break;
    default:
        SaveAddress(strText);
        break;
    }
}

void QPropertyLineEdit::SaveString(const QString& strText)
{
    if (m_nStringLength < 1) {
        // A register without room for its terminator takes no text.
        setText(m_strLastText);
        return;
    }

    QByteArray bytes = strText.toUtf8();
    const int nNul = bytes.indexOf('\0');
    const int nLength = nNul >= 0 ? nNul : bytes.size();

    QString strValue = strText;
    if (nLength >= m_nStringLength) {
        // Room for limit - 1 bytes and the NUL. Cut before the character
        // that would be split, so the register never holds half of one.
        int nCut = m_nStringLength - 1;
        while (nCut > 0 && (static_cast<unsigned char>(bytes.at(nCut)) & 0xC0) == 0x80)
            --nCut;
        bytes.truncate(nCut);
        strValue = QString::fromUtf8(bytes);
        setText(strValue);
    }
    m_strLastText = strValue;
    emit SigStringRegPropertyChanged(m_strNodeName, strValue);
}

void QPropertyLineEdit::SaveFloat(const QString& strText)
{
    bool bOk = false;
    double dValue = static_cast<double>(strText.toFloat(&bOk));
    if (!bOk || std::isnan(dValue))
        dValue = 0.0;

    const double dMax = static_cast<double>(m_fMax);
    const double dMin = static_cast<double>(m_fMin);
    if (dMin + kFloatMargin <= dMax - kFloatMargin) {
        if (dValue > dMax - kFloatMargin)
            dValue = dMax - kFloatMargin;
        if (dMin + kFloatMargin > dValue)
            dValue = dMin + kFloatMargin;
    } else {
        // A range narrower than both margins has no inner part: keep the
        // value on the range itself.
        if (dValue > dMax)
            dValue = dMax;
        if (dMin > dValue)
            dValue = dMin;
    }

    const float fValue = static_cast<float>(dValue);
    SetFloatText(fValue);
    emit SigPropertyChanged(m_strNodeName, fValue);
}

void QPropertyLineEdit::SaveInteger(const QString& strText)
{
    qlonglong nValue = strText.toLongLong();
    if (nValue > m_nMax)
        nValue = m_nMax;
    if (nValue < m_nMin)
        nValue = m_nMin;

    const QString strShown = QString::number(nValue);
    setText(strShown);
    m_strLastText = strShown;
    emit SigIntegerPropertyChanged(m_strNodeName, nValue);
}

void QPropertyLineEdit::SaveHex(const QString& strText)
{
    if (!QFunction::Instance())
        return;

    QString strDigits = strText.trimmed();
    if (strDigits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        strDigits = strDigits.mid(2);
    bool bOk = false;
    unsigned int nPattern = strDigits.toUInt(&bOk, 16);
    if (!bOk)
        nPattern = 0;

    m_strLastText = strText;
    emit SigIntegerPropertyChanged(m_strNodeName, static_cast<qlonglong>(static_cast<qint32>(nPattern)));
}

void QPropertyLineEdit::SaveAddress(const QString& strText)
{
    QFunction* pFunction = QFunction::Instance();
    if (!pFunction)
        return;

    const bool bValid = m_nValueType == TYPE_IPADDRESS ? pFunction->CheckIPAddress(strText)
                                                       : pFunction->CheckSubNetMask(strText);
    if (!bValid) {
        setText(m_strLastText);
        return;
    }
    m_strLastText = strText;
    emit SigIntegerPropertyChanged(m_strNodeName, static_cast<qlonglong>(QFunction::GetIP(strText)));
}
