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

#include "QFavoritesStore.h"
#include "QFeatureEditorFactory.h"
#include "QFeatureNodeReader.h"
#include "QFeatureReadRequests.h"
#include "QFeatureTreeBuilder.h"
#include "QFeatureTreeFilter.h"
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
class QLoadingDlg;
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
    QGetFeaturesThread* GetReader() const { return m_pReader; }
    // True from the start of a reader pass until its end was handled.
    bool IsReaderBusy() const { return m_bReaderBusy; }
    // True while a write's re-read waits for its timer.
    bool IsReReadPending() const;

    // ---- XML model ----
    // Replaces the document and rebuilds the element map and the invalidator
    // tables that need no tree.
    void BindDocument(const QDomDocument& doc);
    bool IsFeatureImplemented(QString strNode);
    bool IsFeatureAvailable(QString strNode);
    bool IsFeatureLocked(QString strNode);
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
    QFeaturesLoadSaveThread* GetLoadSaveThread() const { return m_pLoadSaveThread; }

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
    void OnFeaturesSaveRst(bool bRst, QString strFileUrl);
    void OnFeaturesLoadRst(bool bRst);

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
    // Common start of every editor refresh: the item with its old editor
    // removed and its data reset, the texts of the condition children and
    // whether the feature is implemented; null when nothing is to be done.
    struct RefreshInfo
    {
        QString strName;
        QString strImplemented, strAvailable, strLocked, strPValue;
        QString strInc, strPInc, strRepresentation;
        bool bHasInc = false;
    };
    QTreeWidgetItemEx* BeginRefresh(QDomElement* pElement, bool bFavorites, RefreshInfo& info,
                                    QPropertyComboBox* pEnumCombo);
    // Hides an unimplemented or inaccessible feature (false: no editor);
    // otherwise tells whether the editor may write.
    bool CheckAccess(QTreeWidgetItemEx* pItem, const RefreshInfo& info, GenApi::EAccessMode eMode, bool& bWritable);
    // The common opening of the typed refreshes: BeginRefresh and
    // CheckAccess for an open camera; null when no editor is to be made.
    QTreeWidgetItemEx* OpenRefresh(QDomElement* pElement, GenApi::EAccessMode eMode, bool bFavorites,
                                   RefreshInfo& info, bool& bWritable, QPropertyComboBox* pEnumCombo = nullptr);
    void FinishRefresh(QTreeWidgetItemEx* pItem, QWidget* pEditor, bool bWritable, bool bFavorites,
                       const QString& strName);
    void StartReaderPass(_FEATURES_UPDATE_TYPE_ eType, const QList<QString>& listNames);
    void DropPendingReads();
    // Common start of every write: the name remembered, the camera when it
    // is open and the name not empty.
    QCameraRef BeginWrite(const QString& strNodeName);
    // Common end of a value write: the re-read timer, or the failure shown.
    void EndWrite(QCamera* pCamera, bool bWritten, const QString& strName, const QString& strValue, bool bShowBox);
    void WriteFailed(QCamera* pCamera, const QString& strName, const QString& strValue, bool bShowBox,
                     bool bCommand);

    static QString ms_strFavoritesDir;

    long m_lCameraID = -1;
    bool m_bStreamStopped = false;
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
    QString m_strLastWritten;
    // The context item is remembered by name and looked up again after the
    // menu's own event loop, which may have rebuilt the tree.
    QString m_strContextName;
    bool m_bContextFavorite = false;
    QTreeWidgetItemEx* m_pRootItem = nullptr;
    QTreeWidgetItemEx* m_pFavoritesItem = nullptr;
    QPointer<QLoadingDlg> m_pLoadingDlg;
    QGetFeaturesThread* m_pReader = nullptr;
    QFeaturesLoadSaveThread* m_pLoadSaveThread = nullptr;
    QTimer* m_pRefreshTimer = nullptr;
    QTimer* m_pInvalidateTimer = nullptr;

    bool m_bReaderBusy = false;
    // Nodes read with each feature (by feature name) and their last values.
    QMap<QString, QStringList> m_mapNodesToRead;
    QHash<QString, QVariant> m_nodeValues;
    // The reader record being applied (OnUpdateFeatures).
    bool m_bApplyingRecord = false;
    QString m_strRecordName;
    _FEATURE_VALUE_ m_recordValue{};
    // Re-reads asked for while a pass runs.
    QFeatureReadRequests m_pendingReads;

    bool m_bFavoritesLoaded = false;
};

#endif
