// The Feature dock: the open camera's GenICam features as a tree by
// category (Favorites on top), filtered by user level and search, with a
// typed editor per feature, values read by a worker thread and read again
// after a write invalidated them, a description pane, favourites kept in
// "FavoriteFeatures.xml" and feature parameter files.
//
// Structure comes from the camera's GenICam XML (a DOM document and a
// name -> element map); values, ranges and access modes come from the
// camera. Every walk over references in the XML keeps a visited set, so a
// cyclic description ends.
//
// Threads: everything here runs on the GUI thread. The value reader and the
// parameter-file worker get copies of names and element tags, never DOM
// elements or tree items, and report through queued signals. Re-read
// requests made while a pass runs are merged into one request that starts
// right after the pass.
#ifndef QFEATURESWIDGET_H
#define QFEATURESWIDGET_H

#include "QFavoriteItems.h"
#include "QFavoritesStore.h"
#include "QFeatureEditorRefresh.h"
#include "QFeatureEditorFactory.h"
#include "QFeatureNodeReader.h"
#include "QFeatureParameterFiles.h"
#include "QFeatureReaderPass.h"
#include "QFeatureTreeBuilder.h"
#include "QFeatureTreeFilter.h"
#include "QFeatureValueInfo.h"
#include "QFeatureWriter.h"
#include "QFeatureXmlModel.h"
#include "QFeaturesPanelControls.h"
#include "QGetFeaturesThread.h"

#include <GenApi/GenApi.h>

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QCamera;
class QCameraRef;
class QComboBox;
class QFeaturesLoadSaveThread;
class QImageButton;
class QIntegerParamSetCtrl;
class QLabel;
class QLineEditEx;
class QMenu;
class QPropertyComboBox;
class QPropertyLineEdit;
class QPropertyPushButton;
class QSearchWidget;
class QTextEdit;
class QTimer;
class QTreeWidgetEx;
class QTreeWidgetItem;
class QTreeWidgetItemEx;

// The XML model's queries and invalidator lists are the panel's own; the
// controls come from QFeaturesPanelControls as from a form.
class QFeaturesWidget : public QWidget, public QFeatureXmlModel, private QFeaturesPanelControls
{
    Q_OBJECT
public:
    // Item kinds, kept in column 0 under Qt::UserRole.
    enum
    {
        ITEM_FAVORITE = 1,
        ITEM_FAVORITES_TOP = 2,
        ITEM_FEATURE_LEAF = 3,
        ITEM_NODE = 4
    };

    // Throws std::bad_alloc when the panel cannot be built.
    explicit QFeaturesWidget(QWidget* parent = nullptr);
    ~QFeaturesWidget() override;

    // The folder of "FavoriteFeatures.xml": the program directory unless set
    // before the panel is built.
    static void SetFavoritesDir(const QString& strDir);
    static QString FavoritesFilePath();

    // ---- camera hooks (central window) ----
    void OnCameraOpen(long lCameraID);
    void OnCameraClose(long lCameraID);
    void OnCameraStartShot();
    void OnCameraStopShot();
    void OnOptionsChanged();
    void UpdateFeatures(_FEATURES_UPDATE_TYPE_ eType, QString strFeature);
    void LoadCamFeatures();
    void SaveCamFeatures();
    void OnTriggerModeChanged(int nMode);
    long GetCameraID() const { return m_lCameraID; }
    QGetFeaturesThread* GetReader() const { return m_passes.Reader(); }
    // True from the start of a reader pass until its end was handled.
    bool IsReaderBusy() const { return m_passes.IsBusy(); }
    // True while a write's re-read waits for its timer.
    bool IsReReadPending() const;

    // ---- XML model ----
    // Replaces the document and rebuilds the element map and the invalidator
    // tables that need no tree.
    void BindDocument(const QDomDocument& doc);
    bool IsFeatureImplemented(QString strNode);
    bool IsFeatureAvailable(QString strNode);
    bool IsFeatureLocked(QString strNode);
    // Entries one enumeration's combo box offers at most; the rest are left
    // out, with one warning in the message log.
    static const int kMaxEnumEntries = 4096;
    void AddEnumerationEntry(QComboBox* pCombo, QDomElement* pEntry);
    bool GetIntegerInc(QString strNode, qint64& nInc);
    bool GetInterIncByPValue(QString strName, qint64& nInc);

    // ---- tree, levels, search ----
    void ResetFeaturesTree();
    bool InsertCategoryRootNodeChild(QTreeWidgetItemEx* pParent, QDomElement* pCategory, QDomNodeList categories);
    void RemoveAllItems();
    QTreeWidgetItemEx* GetItemByName(QString strName, bool bFavorites);
    void GetChildItems(QTreeWidgetItem* pItem, QList<QTreeWidgetItem*>& listChildren);
    bool IsItemVisiableInSearchMode(QString strDisplayName, QString strNodeName);
    QTreeWidgetEx* GetTree() const { return m_pTree; }
    QTreeWidgetItemEx* GetRootItem() const { return m_pRootItem; }
    QTreeWidgetItemEx* GetFavoritesTopItem() const { return m_pFavoritesItem; }
    QTextEdit* GetDescriptionPane() const { return m_pDescription; }
    QPropertyComboBox* GetUserLevelCombo() const { return m_pUserLevel; }
    QLineEditEx* GetSearchEdit() const { return m_pSearchEdit; }
    QSearchWidget* GetSearchButton() const { return m_pSearchBtn; }
    QStringList GetTreeFeatureNames() const { return m_mapTreeItems.keys(); }

    // ---- editors ----
    void UpdateBooleanNode(QDomElement* pElement, GenApi::EAccessMode eMode, bool bValue, bool bFavorites);
    void UpdateCommandNode(QDomElement* pElement, GenApi::EAccessMode eMode, bool bFavorites);
    void UpdateIntegerNode(QDomElement* pElement, GenApi::EAccessMode eMode, long long nValue, long long nMax,
                           long long nMin, bool bFavorites);
    void UpdateEnumerationNode(QDomElement* pElement, GenApi::EAccessMode eMode, int nValue, bool bFavorites);
    void UpdateFloatNode(QDomElement* pElement, GenApi::EAccessMode eMode, float fValue, float fMax, float fMin,
                         bool bFavorites);
    void UpdateStringRegNode(QDomElement* pElement, GenApi::EAccessMode eMode, char* pValue, int nMaxLength,
                             bool bFavorites);
    void UpdateIntRegNode(QDomElement* pElement, GenApi::EAccessMode eMode, bool bFavorites);

    // ---- favourites ----
    bool GetFavoritesFromFile();
    bool ReadOneFavorite(QDomElement& element);
    bool SaveFavoritesToFile();
    bool GenerateFavoritesItems();
    bool IsFavoritesItem(QString strName);
    QMap<QString, QString> GetFavorites() const { return m_favorites.Map(); }
    QMenu* GetContextMenu() const { return m_pMenu; }
    // Sets the item the context actions work on, as a right click does
    // (items of kind 1 and 3 only).
    void SetContextItem(QTreeWidgetItem* pItem);

    // ---- parameter files ----
    // Feature name -> element tag of the features a parameter file holds.
    QMap<QString, QString> GenerateSaveFeatures();
    QFeaturesLoadSaveThread* GetLoadSaveThread() const { return m_paramFiles.Worker(); }

    // ---- description ----
    QString GetFeatureDocText(QDomElement* pElement);
    QString GetFeatureValueInfo(QDomElement* pElement);
    static void stringToHtmlFilter(QString& strText);
    static void stringToHtmlB(QString& strText, QColor color);

signals:
    void SigCompressionModeChanged();
    void SigTriggerModeChanged();
    void SigAcquisitionModeChanged();
    void SigUpdateTargetFrameRate();

public slots:
    void OnUserLevelChanged(int nIndex);
    void OnEditSearchTextChanged(QString strText);
    void OnFeaturesSearch(QString strText);
    void OnBtnSearch();
    void OnItemClicked(QTreeWidgetItem* pItem, int nColumn);
    void OnItemExpanded(QTreeWidgetItem* pItem);
    void OnBtnRefresh();
    void RefreshFeatures();
    void OnTimerRefreshFinished();
    void OnUpdateFeatureThreadStart();
    void OnUpdateFeatureThreadEnd();
    void OnUpdateFeatures(QString strName, QVariant dataVar, bool bFavorites);
    void OnBooleanNodeValueChanged(QString strNodeName, int nValue, QPropertyComboBox* pCombox);
    void OnCommandNodeBtnClicked(QString strNodeName, QPropertyPushButton* pCommandBtn);
    void OnIntegerNodeValueChanged(QString strNodeName, qlonglong nValue);
    void OnFloatNodeValueChanged(QString strNodeName, float fValue);
    void OnEnumerationNodeValueChanged(QString strNodeName, int nValue, QPropertyComboBox* pCommbo);
    void OnStringRegNodeValueChanged(QString strNodeName, QString strValue);
    void UpdateFeatureOnSetFailed(QString strFeatureName);
    void OnTimeInvalidaterFeaturesUpdate();
    void OnTreeFeaturesCustomContextMenuRequested(const QPoint& pos);
    void OnActionFavoriteAdd();
    void OnActionFavoriteRemove();
    void OnActionFavoriteRemoveAll();
    bool IsIPAddrFeature(QString strFeature);
    bool IsMacAddrFeature(QString strFeature);
    bool IsSubNetMaskFeature(QString strFeature);

private slots:
    void OnFeatureNodes(QVariantMap nodeValues);

protected:
    void changeEvent(QEvent* event) override;

private:
    bool InitWidget();
    bool InitCtrl();
    bool InitSignals();
    void Release();
    void RefreshWidgetInfo();
    void ApplyUserLevel();
    int CurrentUserLevel() const;
    QWidget* MessageParent();
    // An integer node's value: while a reader record is applied, as the
    // reader read it; otherwise from the camera.
    bool ReadIntegerNode(const QString& strNode, qint64& nValue);
    QTreeWidgetItemEx* NewFavoriteItem(const QString& strName);
    // A refreshed item hidden when the user level or the search (outside
    // Favorites) says so.
    void FilterRefreshedItem(QTreeWidgetItemEx* pItem, bool bFavorites, const QString& strName);
    // What the next reader pass reads: the camera, the tree's and the
    // favourites' names, the element tags and the nodes read along.
    QFeatureReaderPass::Scope ReaderPassScope() const;
    void DropPendingReads();

    static QString ms_strFavoritesDir;

    long m_lCameraID = -1;
    QString m_strSearch;
    // Makes and places the typed editors in the tree.
    QFeatureEditorFactory m_editors;
    // The conditions and increments, read through ReadIntegerNode.
    QFeatureNodeReader m_nodes;
    // The main tree's items from the categories, and its level and search
    // filters.
    QFeatureTreeBuilder m_treeBuilder;
    QFeatureTreeFilter m_filter;
    QMap<QString, QTreeWidgetItemEx*> m_mapTreeItems;
    QMap<QString, QTreeWidgetItemEx*> m_mapFavoriteItems;
    // The favourites and their file.
    QFavoritesStore m_favorites;
    // The favourites' items kept in step with the store, and the item the
    // context menu works on.
    QFavoriteItems m_favoriteItems{m_favorites, m_mapFavoriteItems,
                                   {ITEM_FAVORITE, ITEM_FAVORITES_TOP, ITEM_FEATURE_LEAF, ITEM_NODE}};
    QTreeWidgetItemEx* m_pRootItem = nullptr;
    QTreeWidgetItemEx* m_pFavoritesItem = nullptr;
    QTimer* m_pRefreshTimer = nullptr;
    // Shows reader records in the items and their editors.
    QFeatureEditorRefresh m_refresh{*this, m_editors, [this](QTreeWidgetItemEx* pItem, bool bFavorites,
                                                              const QString& strName) {
                                        FilterRefreshedItem(pItem, bFavorites, strName);
                                    }};
    // Writes the editors' values, re-reads after a write.
    QFeatureWriter m_writer{this, [this]() { return MessageParent(); }};
    // One reader pass at a time, requests during a pass merged.
    QFeatureReaderPass m_passes{this, [this]() { return ReaderPassScope(); }};
    // Saves and loads feature parameter files.
    QFeatureParameterFiles m_paramFiles{this, [this]() { return MessageParent(); }};
    // The range, increment and entries shown in a description.
    QFeatureValueInfo m_valueInfo{*this, [this](QString& strName, _FEATURE_VALUE_& value) {
                                      if (!m_bApplyingRecord)
                                          return false;
                                      strName = m_strRecordName;
                                      value = m_recordValue;
                                      return true;
                                  }};

    // Nodes read with each feature (by feature name) and their last values.
    QMap<QString, QStringList> m_mapNodesToRead;
    QHash<QString, QVariant> m_nodeValues;
    // The reader record being applied (OnUpdateFeatures).
    bool m_bApplyingRecord = false;
    QString m_strRecordName;
    _FEATURE_VALUE_ m_recordValue{};

    bool m_bFavoritesLoaded = false;
};

#endif
