#pragma once

#include "QLineEditEx.h"

// Styled line edit bound to one GenICam node: shows the node's value in the
// form of its type and, when the user commits an edit, checks, clamps and
// reformats it and reports it with the node name. It never writes to the
// camera itself.
class QPropertyLineEdit : public QLineEditEx
{
    Q_OBJECT
public:
    // Value types of the box.
    enum
    {
        TYPE_STRING = 0,
        TYPE_FLOAT = 1,
        TYPE_INTEGER = 2,
        TYPE_HEX = 3,
        TYPE_IPADDRESS = 4,
        TYPE_SUBNETMASK = 5,
        TYPE_MACADDRESS = 6,   // shown only, never committed
    };

    explicit QPropertyLineEdit(QWidget* parent = nullptr);
    ~QPropertyLineEdit() override;

    void SetNodeName(QString strNodeName);
    // Float bounds (maximum, minimum); makes the box a float box.
    void SetRange(float fMax, float fMin);
    // Integer bounds (maximum, minimum); makes the box an integer box.
    void SetRange(qlonglong nMax, qlonglong nMin);
    // Size in bytes of the string register, terminating NUL included; makes
    // the box a string box.
    void SetStringLength(int nLength);
    // Shows a value given in decimal (text as is for strings) in the form of
    // nType; the shown text counts as committed.
    void SetText(QString strText, int nType);
    void SetFloatText(float fValue);

signals:
    void SigPropertyChanged(QString strNode, float fValue);
    void SigStringRegPropertyChanged(QString strNode, QString strVualue);
    void SigIntegerPropertyChanged(QString strNode, qlonglong nValue);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void SaveProperty();
    void SaveString(const QString& strText);
    void SaveFloat(const QString& strText);
    void SaveInteger(const QString& strText);
    void SaveHex(const QString& strText);
    void SaveAddress(const QString& strText);

    QString m_strNodeName;
    int m_nValueType = TYPE_STRING;
    QString m_strLastText;
    float m_fMax = 0.0f;
    float m_fMin = 0.0f;
    int m_nStringLength = 512;
    qlonglong m_nMax = 0;
    qlonglong m_nMin = 0;
};
