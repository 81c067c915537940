// The typed value editors of the Feature dock: one per GenICam feature type,
// each made, placed in column 1 of its tree item and filled with the value
// and range the reader thread read. Connecting the editor's signals and the
// checks before (access, conditions) stay with the panel, which knows the
// camera; this class only knows widgets, so it can be tested on a bare tree.
#ifndef QFEATUREEDITORFACTORY_H
#define QFEATUREEDITORFACTORY_H

#include <GenApi/GenApi.h>

#include <QString>
#include <QtGlobal>

class QIntegerParamSetCtrl;
class QPropertyComboBox;
class QPropertyLineEdit;
class QPropertyPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class QFeatureEditorFactory
{
public:
    // How an integer feature is edited.
    enum IntegerEditor
    {
        INTEGER_LINE_EDIT, // typed text: addresses, pure numbers, ranges beyond 32 bits
        INTEGER_TEXT,      // read-only: the value as the item's text, no editor
        INTEGER_SLIDER     // slider with spin box
    };

    explicit QFeatureEditorFactory(QTreeWidget* pTree = nullptr) : m_pTree(pTree) {}
    void SetTree(QTreeWidget* pTree) { m_pTree = pTree; }

    // Each returns the editor it placed, or null when none could be made.
    QPropertyComboBox* Boolean(QTreeWidgetItem* pItem, const QString& strName, bool bValue);
    QPropertyPushButton* Command(QTreeWidgetItem* pItem, const QString& strName);
    static IntegerEditor ChooseIntegerEditor(const QString& strRepresentation, long long nMin, long long nMax,
                                             GenApi::EAccessMode eMode);
    QPropertyLineEdit* IntegerLineEdit(QTreeWidgetItem* pItem, const QString& strName,
                                       const QString& strRepresentation, long long nValue, long long nMin,
                                       long long nMax);
    QIntegerParamSetCtrl* IntegerSlider(QTreeWidgetItem* pItem, const QString& strName, long long nValue,
                                        long long nMin, long long nMax, qint64 nInc);
    // An enumeration's combo box is made first: the entries the camera
    // offers are added to it before it is placed.
    static QPropertyComboBox* NewEnumeration();
    void PlaceEnumeration(QTreeWidgetItem* pItem, QPropertyComboBox* pCombo, const QString& strName, int nValue);
    QPropertyLineEdit* Float(QTreeWidgetItem* pItem, const QString& strName, float fValue, float fMin, float fMax);
    QPropertyLineEdit* String(QTreeWidgetItem* pItem, const QString& strName, const QString& strValue,
                              int nMaxLength, bool bWritable);

    static bool IsIPAddrFeature(const QString& strFeature);
    static bool IsMacAddrFeature(const QString& strFeature);
    static bool IsSubNetMaskFeature(const QString& strFeature);

private:
    QTreeWidget* m_pTree = nullptr;
};

#endif
