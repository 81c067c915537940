/*
 * Makes the widget that edits one feature and puts it in column 1 of the feature's tree item,
 * already showing the value passed in. The tree given to the constructor or SetTree has to be set
 * before an editor is placed. From then on the tree owns the widget, so callers don't delete it;
 * an enumeration's combo box belongs to the caller until PlaceEnumeration. For integers the caller
 * first asks ChooseIntegerEditor and then calls the matching maker, or none for INTEGER_TEXT.
 */
#include "QFeatureEditorFactory.h"

#include "QIntegerParamSetCtrl.h"
#include "QPropertyComboBox.h"
#include "QPropertyLineEdit.h"
#include "QPropertyPushButton.h"

#include <QSignalBlocker>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>

#include <climits>
#include <new>

namespace {

// The match is exact and case-sensitive. An empty representation matches nothing and is treated as
// a plain number.
bool IsAddressLike(const QString& strRep)
{
    return strRep == QLatin1String("HexNumber") || strRep == QLatin1String("IPV4Address") ||
           strRep == QLatin1String("MACAddress");
}

} // namespace

QPropertyComboBox* QFeatureEditorFactory::Boolean(QTreeWidgetItem* pItem, const QString& strName, bool bValue)
{
    QPropertyComboBox* pCombo = nullptr;
    try {
        // Null is returned before the item is touched, so a failed allocation leaves the row
        // without an editor.
        pCombo = new QPropertyComboBox();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    pCombo->AddItem(QWidget::tr("True"), 0);
    pCombo->AddItem(QWidget::tr("False"), 1);
    m_pTree->setItemWidget(pItem, 1, pCombo);
    pCombo->SetNodeName(strName);
    {
        // The first selection is not a user's edit, so it must not be signalled as one. The index
        // runs against the usual bool: true selects 0, false selects 1, in the order of the
        // AddItem calls.
        const QSignalBlocker blocker(pCombo);
        pCombo->setCurrentIndex(bValue ? 0 : 1);
    }
    return pCombo;
}

QPropertyPushButton* QFeatureEditorFactory::Command(QTreeWidgetItem* pItem, const QString& strName)
{
    QPropertyPushButton* pButton = nullptr;
    try {
        pButton = new QPropertyPushButton();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    pButton->setText(QStringLiteral("Execute"));
    m_pTree->setItemWidget(pItem, 1, pButton);
    pButton->SetNodeName(strName);
    return pButton;
}

QFeatureEditorFactory::IntegerEditor QFeatureEditorFactory::ChooseIntegerEditor(const QString& strRepresentation,
                                                                                long long nMin, long long nMax,
                                                                                GenApi::EAccessMode eMode)
{
    // A range beyond 32 bits never goes into the slider, whose positions are
    // ints: it gets the 64-bit line edit instead. Nor does a reversed one,
    // which the slider would turn into another value than the camera's.
    const bool bWide = nMin < INT_MIN || nMax > INT_MAX || nMin > nMax;
    // The representation counts in every access mode, so even a read-only IPV4Address gets a line
    // edit. Otherwise 0 to 4294967295 gives the line edit with RW and plain text with RO, while 0
    // to 255 with RW gives the slider.
    if (IsAddressLike(strRepresentation) || strRepresentation == QLatin1String("PureNumber") ||
        (bWide && eMode != GenApi::RO))
        return INTEGER_LINE_EDIT;
    return eMode == GenApi::RO ? INTEGER_TEXT : INTEGER_SLIDER;
}

QPropertyLineEdit* QFeatureEditorFactory::IntegerLineEdit(QTreeWidgetItem* pItem, const QString& strName,
                                                          const QString& strRep, long long nValue, long long nMin,
                                                          long long nMax)
{
    QPropertyLineEdit* pEdit = new (std::nothrow) QPropertyLineEdit();
    if (!pEdit)
        return nullptr;
    int nType = QPropertyLineEdit::TYPE_INTEGER;
    if (IsAddressLike(strRep)) {
        // The feature's name is asked before the representation: GevSCDA given as HexNumber is
        // still an IP address, and GevCurrentSubnetMask a subnet mask. A HexNumber with no known
        // name stays TYPE_HEX.
        if (IsIPAddrFeature(strName) || strRep == QLatin1String("IPV4Address"))
            nType = IsSubNetMaskFeature(strName) ? QPropertyLineEdit::TYPE_SUBNETMASK : QPropertyLineEdit::TYPE_IPADDRESS;
        else if (IsMacAddrFeature(strName) || strRep == QLatin1String("MACAddress"))
            nType = QPropertyLineEdit::TYPE_MACADDRESS;
        else
            nType = QPropertyLineEdit::TYPE_HEX;
    } else {
        // Only plain integers get a range, and the maximum is the first argument.
        pEdit->SetRange(static_cast<qlonglong>(nMax), static_cast<qlonglong>(nMin));
    }
    m_pTree->setItemWidget(pItem, 1, pEdit);
    pEdit->SetNodeName(strName);
    pEdit->SetText(QString::number(nValue), nType);
    return pEdit;
}

QIntegerParamSetCtrl* QFeatureEditorFactory::IntegerSlider(QTreeWidgetItem* pItem, const QString& strName,
                                                           long long nValue, long long nMin, long long nMax,
                                                           qint64 nInc)
{
    QIntegerParamSetCtrl* pCtrl = nullptr;
    try {
        pCtrl = new QIntegerParamSetCtrl();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    m_pTree->setItemWidget(pItem, 1, pCtrl);
    pCtrl->SetNodeName(strName);
    {
        const QSignalBlocker blocker(pCtrl);
        // The casts keep the value only for limits that fit an int, with the minimum not above the
        // maximum. ChooseIntegerEditor returns INTEGER_SLIDER for no other range.
        pCtrl->SetRange(static_cast<int>(nMin), static_cast<int>(nMax));
        // A value outside the range is shown at the nearer limit: 300 in 0 to 255 becomes 255.
        pCtrl->SetValue(static_cast<int>(qBound<long long>(nMin, nValue, nMax)));
    }
    // An increment of 0 or below counts as 1.
    pCtrl->SetInc(static_cast<int>(qBound<qint64>(1, nInc, INT_MAX)));
    return pCtrl;
}

QPropertyComboBox* QFeatureEditorFactory::NewEnumeration()
{
    try {
        return new QPropertyComboBox();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void QFeatureEditorFactory::PlaceEnumeration(QTreeWidgetItem* pItem, QPropertyComboBox* pCombo,
                                             const QString& strName, int nValue)
{
    m_pTree->setItemWidget(pItem, 1, pCombo);
    {
        const QSignalBlocker blocker(pCombo);
        int nIndex = -1;
        // Entries are matched by their data, not their position: with 1, 4 and 8, the value 4
        // selects index 1 and the value 2 leaves -1. The first of two equal entries wins.
        for (int i = 0; i < pCombo->count(); ++i)
            if (pCombo->itemData(i, Qt::UserRole).toInt() == nValue) {
                nIndex = i;
                break;
            }
        // A value that no usable entry carries shows no selection rather
        // than pretending to be the first entry.
        pCombo->setCurrentIndex(nIndex);
    }
    pCombo->SetNodeName(strName);
}

QPropertyLineEdit* QFeatureEditorFactory::Float(QTreeWidgetItem* pItem, const QString& strName, float fValue,
                                                float fMin, float fMax)
{
    QPropertyLineEdit* pEdit = new (std::nothrow) QPropertyLineEdit();
    if (!pEdit)
        return nullptr;
    m_pTree->setItemWidget(pItem, 1, pEdit);
    pEdit->SetNodeName(strName);
    // Maximum first again, unlike the slider's SetRange.
    pEdit->SetRange(fMax, fMin);
    pEdit->SetFloatText(fValue);
    return pEdit;
}

QPropertyLineEdit* QFeatureEditorFactory::String(QTreeWidgetItem* pItem, const QString& strName,
                                                 const QString& strValue, int nMaxLength, bool bWritable)
{
    QPropertyLineEdit* pEdit = new (std::nothrow) QPropertyLineEdit();
    if (!pEdit)
        return nullptr;
    m_pTree->setItemWidget(pItem, 1, pEdit);
    pEdit->SetNodeName(strName);
    pEdit->SetText(strValue, QPropertyLineEdit::TYPE_STRING);
    // A read-only text gets no length limit; nMaxLength is ignored for it.
    if (bWritable)
        pEdit->SetStringLength(nMaxLength);
    return pEdit;
}

bool QFeatureEditorFactory::IsIPAddrFeature(const QString& strFeature)
{
    // The subnet masks belong in this list too: IntegerLineEdit asks IsSubNetMaskFeature only
    // inside its IP address branch.
    static const QStringList names = {
        QStringLiteral("GevCurrentIPAddress"),        QStringLiteral("GevCurrentSubnetMask"),
        QStringLiteral("GevCurrentDefaultGateway"),   QStringLiteral("GevPersistentIPAddress"),
        QStringLiteral("GevPersistentSubnetMask"),    QStringLiteral("GevPersistentDefaultGateway"),
        QStringLiteral("GevSCDA")};
    return names.contains(strFeature);
}

bool QFeatureEditorFactory::IsMacAddrFeature(const QString& strFeature)
{
    return strFeature == QLatin1String("GevMACAddress");
}

bool QFeatureEditorFactory::IsSubNetMaskFeature(const QString& strFeature)
{
    return strFeature == QLatin1String("GevCurrentSubnetMask") || strFeature == QLatin1String("GevPersistentSubnetMask");
}
