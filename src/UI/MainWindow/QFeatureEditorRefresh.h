// Shows one reader record in the Feature dock: the feature's item gets its
// texts from the XML again, its old editor muted and removed, the
// implemented, available and locked conditions and the access mode decide
// whether an editor is made and whether it may write, and the user level and
// search decide whether the item shows. One opening and one closing serve
// every kind; only the making of the editor differs.
//
// The editors report to the panel's slots through queued connections whose
// receiver is the panel, so that dropping the panel's posted calls drops
// them too.
//
// Threads: the GUI thread only.
#ifndef QFEATUREEDITORREFRESH_H
#define QFEATUREEDITORREFRESH_H

#include <GenApi/GenApi.h>

#include <QString>

#include <functional>

class QDomElement;
class QFeatureEditorFactory;
class QFeaturesWidget;
class QPropertyComboBox;
class QTreeWidgetItemEx;
class QWidget;

class QFeatureEditorRefresh
{
public:
    // fnFilter hides the item when the user level or the search (not in
    // Favorites) says so.
    QFeatureEditorRefresh(QFeaturesWidget& panel, QFeatureEditorFactory& editors,
                          std::function<void(QTreeWidgetItemEx*, bool bFavorites, const QString& strName)> fnFilter);

    void Boolean(QDomElement* pElement, GenApi::EAccessMode eMode, bool bValue, bool bFavorites);
    void Command(QDomElement* pElement, GenApi::EAccessMode eMode, bool bFavorites);
    void Integer(QDomElement* pElement, GenApi::EAccessMode eMode, long long nValue, long long nMax, long long nMin,
                 bool bFavorites);
    void Enumeration(QDomElement* pElement, GenApi::EAccessMode eMode, int nValue, bool bFavorites);
    void Float(QDomElement* pElement, GenApi::EAccessMode eMode, float fValue, float fMax, float fMin,
               bool bFavorites);
    void StringReg(QDomElement* pElement, GenApi::EAccessMode eMode, const char* pValue, int nMaxLength,
                   bool bFavorites);
    void IntReg(QDomElement* pElement, bool bFavorites);

private:
    // What the opening read from the feature's element.
    struct Info
    {
        QString strName;
        QString strImplemented, strAvailable, strLocked, strPValue;
        QString strInc, strPInc, strRepresentation;
    };
    // Makes the editor for the opened item: false when nothing more is to be
    // done; pEditor may stay null (a plain text value).
    using MakeEditor = std::function<bool(QTreeWidgetItemEx* pItem, const Info& info, bool bWritable,
                                          QWidget*& pEditor)>;

    // Opening, making and closing, for an open camera.
    void Refresh(QDomElement* pElement, GenApi::EAccessMode eMode, bool bFavorites, const MakeEditor& make,
                 QPropertyComboBox* pEnumCombo = nullptr);
    // The item with its old editor removed and its data reset, its texts
    // set again; null when the feature has no item.
    QTreeWidgetItemEx* Begin(QDomElement* pElement, bool bFavorites, Info& info, QPropertyComboBox* pEnumCombo);
    // Hides an unimplemented or inaccessible feature (false: no editor);
    // otherwise tells whether the editor may write.
    bool CheckAccess(QTreeWidgetItemEx* pItem, const Info& info, GenApi::EAccessMode eMode, bool& bWritable);
    void Finish(QTreeWidgetItemEx* pItem, QWidget* pEditor, bool bWritable, bool bFavorites, const QString& strName);
    qint64 SliderIncrement(const Info& info);

    QFeaturesWidget& m_panel;
    QFeatureEditorFactory& m_editors;
    std::function<void(QTreeWidgetItemEx*, bool, const QString&)> m_fnFilter;
};

#endif
