/*
 * Shows a camera's features as a tree with editors and keeps it in step with the camera.
 * OnCameraOpen() binds the camera's XML description, builds the tree from it and requests a reader
 * pass; the values come back later as records, which OnUpdateFeatures() sends by element tag to
 * the matching editor update. User edits go the other way, through m_writer, whose signals then
 * cause the dependent features to be read again. The two item maps, one for the tree and one for
 * the favourites, and m_lCameraID are shared by nearly every step. They are emptied before the
 * items or the camera go away.
 */
#include "QFeaturesWidget.h"

#include "QBoundedXml.h"
#include "QFeatureDescription.h"
#include "QCameraRef.h"
#include "QDeviceDetectThread.h"
#include "QFunction.h"
#include "QImageButton.h"
#include "QIntegerParamSetCtrl.h"
#include "QLineEditEx.h"
#include "QLocalCfg.h"
#include "QPropertyComboBox.h"
#include "QPropertyLineEdit.h"
#include "QPropertyPushButton.h"
#include "QSearchWidget.h"
#include "QTreeWidgetEx.h"
#include "QTreeWidgetItemEx.h"
#include "ZiDovuzoRidavaz.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSaveFile>
#include <QTextEdit>
#include <QTimer>

#include <cstring>
#include <new>

// One folder for all instances of the panel; while it is empty, FavoritesFilePath() uses the
// program's own folder.
QString QFeaturesWidget::ms_strFavoritesDir;

// Has to be called before a panel is constructed, because the constructor already loads the file.
// A change during a panel's life makes Release() save to the new folder, not to the one the list
// came from.
void QFeaturesWidget::SetFavoritesDir(const QString& strDir)
{
    ms_strFavoritesDir = strDir;
}

// With the folder "D:/cfg" the result is "D:/cfg/FavoriteFeatures.xml". The folder is expected
// without a slash at its end.
QString QFeaturesWidget::FavoritesFilePath()
{
    const QString strDir = ms_strFavoritesDir.isEmpty() ? QCoreApplication::applicationDirPath() : ms_strFavoritesDir;
    return strDir + QStringLiteral("/FavoriteFeatures.xml");
}

// =====================================================================================
// Construction and release
// =====================================================================================

QFeaturesWidget::QFeaturesWidget(QWidget* parent)
    : QWidget(parent)
    , m_nodes(*this, [this](const QString& strNode, qint64& nValue) { return ReadIntegerNode(strNode, nValue); })
    , m_treeBuilder(*this, m_nodes, ITEM_NODE)
    , m_filter(*this, m_nodes)
{
    // -1 stands for no camera; OnCameraClose() goes back to it.
    m_lCameraID = -1;
    // The destructor does not run for an object whose constructor throws, so the cleanup is called
    // by hand first. A failed connection is reported as bad_alloc too.
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
}

QFeaturesWidget::~QFeaturesWidget()
{
    Release();
}

// False means that the panel cannot work at all: a control, the timer or a connection is missing.
// Trouble with the favourites does not count as such.
bool QFeaturesWidget::InitWidget()
{
    if (!InitCtrl() || !InitSignals())
        return false;
    if (!GetFavoritesFromFile()) {
        // An unreadable favourites file must not stop the program: go on
        // without favourites, keep the file as it is, and say so once the
        // message log is listening.
        const QString strText =
            QWidget::tr("The favourites file \"%1\" cannot be read; the program starts without favourites.")
                .arg(QDir::toNativeSeparators(FavoritesFilePath()));
        // The text goes in as an argument and not as the format, since a path may contain percent
        // signs.
        qWarning("%s", qPrintable(strText));
        // A zero timer fires once the event loop runs, which is after construction. With this as
        // its context the call is dropped if the panel is gone by then, and the text is captured
        // by value because the local ends here.
        QTimer::singleShot(0, this, [strText]() {
            QFunction::Log(MESSAGE_LOG_LEVEL_WARNING, strText);
        });
    }
    m_bFavoritesLoaded = true;
    return true;
}

bool QFeaturesWidget::InitCtrl()
{
    if (!BuildControls(this))
        return false;
    // The tree exists only after BuildControls(), so m_editors gets it here and loses it again in
    // Release() before the tree is deleted.
    m_editors.SetTree(m_pTree);
    m_pRefreshTimer = new (std::nothrow) QTimer();
    return m_pRefreshTimer != nullptr;
}

// Runs after InitCtrl(), whose objects it connects. The user level has been selected by then, so
// that first selection does not pass through OnUserLevelChanged(). The end of a parameter file
// load is wired to the refresh button's slot, because a load can change many values at once.
bool QFeaturesWidget::InitSignals()
{
    const QMetaObject::Connection connections[] = {
        connect(m_pRefreshBtn, &QPushButton::clicked, this, &QFeaturesWidget::OnBtnRefresh),
        connect(m_pUserLevel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &QFeaturesWidget::OnUserLevelChanged),
        connect(m_pTree, &QTreeWidget::itemClicked, this, &QFeaturesWidget::OnItemClicked),
        connect(m_pTree, &QTreeWidget::itemExpanded, this, &QFeaturesWidget::OnItemExpanded),
        connect(m_pTree, &QWidget::customContextMenuRequested, this,
                &QFeaturesWidget::OnTreeFeaturesCustomContextMenuRequested),
        connect(m_pActionAdd, &QAction::triggered, this, &QFeaturesWidget::OnActionFavoriteAdd),
        connect(m_pActionRemove, &QAction::triggered, this, &QFeaturesWidget::OnActionFavoriteRemove),
        connect(m_pActionRemoveAll, &QAction::triggered, this, &QFeaturesWidget::OnActionFavoriteRemoveAll),
        connect(m_pSearchEdit, &QLineEdit::textChanged, this, &QFeaturesWidget::OnEditSearchTextChanged),
        connect(m_pSearchEdit, &QLineEditEx::SigEnterKeyPress, this, &QFeaturesWidget::OnFeaturesSearch),
        connect(m_pSearchBtn, &QPushButton::clicked, this, &QFeaturesWidget::OnBtnSearch),
        connect(m_pRefreshTimer, &QTimer::timeout, this, &QFeaturesWidget::OnTimerRefreshFinished),
        connect(&m_writer, &QFeatureWriter::SigReReadDue, this, &QFeaturesWidget::OnTimeInvalidaterFeaturesUpdate),
        connect(&m_writer, &QFeatureWriter::SigWriteFailed, this, &QFeaturesWidget::UpdateFeatureOnSetFailed),
        connect(&m_writer, &QFeatureWriter::SigCompressionModeChanged, this,
                &QFeaturesWidget::SigCompressionModeChanged),
        connect(&m_writer, &QFeatureWriter::SigTriggerModeChanged, this, &QFeaturesWidget::SigTriggerModeChanged),
        connect(&m_writer, &QFeatureWriter::SigAcquisitionModeChanged, this,
                &QFeaturesWidget::SigAcquisitionModeChanged),
        connect(&m_writer, &QFeatureWriter::SigUpdateTargetFrameRate, this,
                &QFeaturesWidget::SigUpdateTargetFrameRate),
        connect(&m_paramFiles, &QFeatureParameterFiles::SigLoadEnded, this, &QFeaturesWidget::OnBtnRefresh),
    };
    // connect() returns an invalid connection on failure. One is enough to give up, since a
    // control that silently does nothing would be harder to notice.
    for (const QMetaObject::Connection& c : connections)
        if (!c)
            return false;
    // The reader's records come through the pass, a slice at a time.
    m_passes.SetRecordSinks([this](const QVariantMap& nodeValues) { OnFeatureNodes(nodeValues); },
                            [this](const QString& strName, const QVariant& dataVar, bool bFavorites) {
                                OnUpdateFeatures(strName, dataVar, bFavorites);
                            });
    return true;
}

// Serves the destructor and the failed constructor, so it must cope with members that were never
// made. A second call writes no file, because the flag is cleared after the first save.
void QFeaturesWidget::Release()
{
    // Only a list that was read (or deliberately started empty) is written:
    // after a failed construction the stored file stays as it was.
    if (m_bFavoritesLoaded) {
        SaveFavoritesToFile();
        m_bFavoritesLoaded = false;
    }
    // The sources of new updates, the pending re-read, the refresh timer and the reader pass, are
    // stopped before the tree they would update is taken down.
    m_writer.StopReRead();
    if (m_pRefreshTimer)
        m_pRefreshTimer->stop();
    m_passes.Shutdown();
    // These maps and the two top items point at items the tree owns. They are cleared before
    // ReleaseControls() deletes the tree, so that no pointer to a dead item remains.
    m_mapTreeItems.clear();
    m_mapFavoriteItems.clear();
    m_pRootItem = nullptr;
    m_pFavoritesItem = nullptr;
    m_editors.SetTree(nullptr);
    ReleaseControls();
    delete m_pRefreshTimer;
    m_pRefreshTimer = nullptr;
}

// =====================================================================================
// XML model and the nodes read with a feature
// =====================================================================================

void QFeaturesWidget::BindDocument(const QDomDocument& doc)
{
    // Bind() comes first because Elements() and NodesReadWith() answer from the bound document.
    // The two caches cleared next belong to the previous camera's nodes.
    Bind(doc);
    m_mapNodesToRead.clear();
    m_nodeValues.clear();
    const QMap<QString, QDomElement>& elements = Elements();
    for (auto it = elements.constBegin(); it != elements.constEnd(); ++it) {
        // A feature without extra nodes gets no entry. ReaderPassScope() passes the map to the
        // reader, which is how the values that ReadIntegerNode() looks up later get read.
        const QStringList nodes = NodesReadWith(it.value());
        if (!nodes.isEmpty())
            m_mapNodesToRead.insert(it.key(), nodes);
    }
}

void QFeaturesWidget::OnFeatureNodes(QVariantMap nodeValues)
{
    if (m_passes.IsAbandoned())
        return;
    // Merged and not replaced: a pass over a few features brings just their nodes, and the values
    // of the others stay usable. A node read again overwrites its old value, and BindDocument()
    // empties the store.
    for (auto it = nodeValues.constBegin(); it != nodeValues.constEnd(); ++it)
        m_nodeValues.insert(it.key(), it.value());
}

// The read function m_nodes was given in the constructor. It has two sources, the reader's stored
// values while a record is applied and the camera itself at other times. On false nValue is left
// as it was.
bool QFeaturesWidget::ReadIntegerNode(const QString& strNode, qint64& nValue)
{
    // While a reader record is applied, the values come from the reader
    // thread, which read them with the record: the GUI thread must not wait
    // on a camera that may have stopped answering.
    if (strNode.isEmpty())
        return false;
    if (m_bApplyingRecord) {
        // A node the reader did not read counts as unreadable.
        const auto it = m_nodeValues.constFind(strNode);
        if (it == m_nodeValues.constEnd() || !it.value().isValid())
            return false;
        nValue = it.value().toLongLong();
        return true;
    }
    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    if (!camera)
        return false;
    long long nRead = 0;
    // The byte array is a named local so that the pointer taken from it stays valid during the
    // call.
    const QByteArray name = strNode.toLatin1();
    if (!camera->GetIntegerNodePropertyValue(name.constData(), &nRead))
        return false;
    nValue = nRead;
    return true;
}

// These questions go to m_nodes, which reads through ReadIntegerNode(). While a record is applied
// they are therefore answered from the reader's values and not by a call to the camera.
bool QFeaturesWidget::IsFeatureImplemented(QString strNode) { return m_nodes.IsImplemented(strNode); }
bool QFeaturesWidget::IsFeatureAvailable(QString strNode) { return m_nodes.IsAvailable(strNode); }
bool QFeaturesWidget::IsFeatureLocked(QString strNode) { return m_nodes.IsLocked(strNode); }
bool QFeaturesWidget::GetIntegerInc(QString strNode, qint64& nInc) { return m_nodes.ReadInteger(strNode, nInc); }
bool QFeaturesWidget::GetInterIncByPValue(QString strName, qint64& nInc) { return m_nodes.IncByPValue(strName, nInc); }

// Offers one entry of an enumeration. OfferedEntry() decides whether it is shown and supplies its
// text and number; an entry it turns down is left out without a message.
void QFeaturesWidget::AddEnumerationEntry(QComboBox* pCombo, QDomElement* pEntry)
{
    // Without a camera no entry is offered.
    QString strText;
    int nValue = 0;
    if (!pCombo || !pEntry)
        return;
    // The limit is tested before adding, so the box ends up with exactly kMaxEnumEntries items at
    // most. The property on the box remembers that the warning was given, and a newly made box can
    // warn again.
    if (pCombo->count() >= kMaxEnumEntries) {
        // Said once per combo box: the entries beyond stay out of it.
        static const char* const kCutProperty = "jasEntriesCut";
        if (!pCombo->property(kCutProperty).toBool()) {
            pCombo->setProperty(kCutProperty, true);
            // The entry's parent element is the enumeration, whose name the message needs. It
            // comes from the camera's description, so it is made showable and cut to 256
            // characters.
            const QString strName = pEntry->parentNode().toElement().attribute(QStringLiteral("Name"));
            QFunction::Log(MESSAGE_LOG_LEVEL_WARNING,
                           QWidget::tr("The enumeration \"%1\" has more than %2 entries; only the first %2 are "
                                       "offered.")
                               .arg(QFeatureDescription::Shown(strName).left(256))
                               .arg(kMaxEnumEntries));
        }
        return;
    }
    if (QCameraRef::LookUp(m_lCameraID) && m_nodes.OfferedEntry(*pEntry, strText, nValue))
        pCombo->addItem(strText, QVariant(nValue));
}

bool QFeaturesWidget::IsIPAddrFeature(QString strFeature) { return QFeatureEditorFactory::IsIPAddrFeature(strFeature); }
bool QFeaturesWidget::IsMacAddrFeature(QString strFeature)
{
    return QFeatureEditorFactory::IsMacAddrFeature(strFeature);
}
bool QFeaturesWidget::IsSubNetMaskFeature(QString strFeature)
{
    return QFeatureEditorFactory::IsSubNetMaskFeature(strFeature);
}

// =====================================================================================
// Tree, user levels, search
// =====================================================================================

void QFeaturesWidget::ResetFeaturesTree()
{
    if (!m_pTree)
        return;
    // Goes before clear(): it empties the maps and deletes the favourites item, and clear() then
    // deletes the remaining items. Without a camera the function stops after this, with an empty
    // tree.
    RemoveAllItems();
    m_pTree->clear();

    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    if (!camera)
        return;
    char szName[129];
    // Zeroed so that the buffer reads as an empty name if the call writes nothing.
    std::memset(szName, 0, sizeof(szName));
    camera->GetCameraName(szName, 129);

    m_pFavoritesItem = new (std::nothrow) QTreeWidgetItemEx();
    if (!m_pFavoritesItem)
        return;
    m_pFavoritesItem->setText(0, QStringLiteral("Favorites"));
    // The kind stored under Qt::UserRole in column 0 steers later steps: OnItemExpanded() leaves
    // the favourites branch alone because of it, and the context menu chooses its actions by it.
    m_pFavoritesItem->setData(0, Qt::UserRole, ITEM_FAVORITES_TOP);
    m_pTree->addTopLevelItem(m_pFavoritesItem);
    // Expanding works on an item only once it is in a tree, so this has to follow
    // addTopLevelItem(). The same goes for the root item below.
    m_pFavoritesItem->setExpanded(true);
    if (!GenerateFavoritesItems()) {
        QFunction::ShowMessage(MessageParent(), QWidget::tr("Creating Favorites failed."), QString(), QString(), 1);
        return;
    }

    const QDomNodeList categories = Document().documentElement().elementsByTagName(QStringLiteral("Category"));
    // The categories are indexed once here; InsertMembers() then uses that index. The element
    // returned is the root category, whose members become the first level of the tree.
    QDomElement rootCategory = m_treeBuilder.IndexCategories(categories);
    m_pRootItem = new (std::nothrow) QTreeWidgetItemEx();
    if (!m_pRootItem)
        return;
    m_pRootItem->setText(0, QString::fromUtf8(szName));
    m_pRootItem->SetXMLNodeName(rootCategory.attribute(QStringLiteral("Name")));
    m_pRootItem->SetParentItem(nullptr);
    m_pRootItem->setData(0, Qt::UserRole, ITEM_NODE);
    m_pTree->addTopLevelItem(m_pRootItem);
    m_pRootItem->setExpanded(true);

    if (InsertCategoryRootNodeChild(m_pRootItem, &rootCategory, categories))
        ApplyUserLevel();
}

// SetTreeNames() runs even when the insertion fails, so the names known to the description always
// match the items that did get into the map. The result tells ResetFeaturesTree() whether to apply
// the user level.
bool QFeaturesWidget::InsertCategoryRootNodeChild(QTreeWidgetItemEx* pParent, QDomElement* pCategory,
                                                  QDomNodeList categories)
{
    Q_UNUSED(categories); // the builder indexed them with the tree
    const bool bDone = pCategory && m_treeBuilder.InsertMembers(pParent, *pCategory, m_mapTreeItems);
    // The invalidator lists are built over the features the tree shows.
    SetTreeNames(m_mapTreeItems.keys());
    return bDone;
}

void QFeaturesWidget::RemoveAllItems()
{
    m_mapTreeItems.clear();
    m_mapFavoriteItems.clear();
    SetTreeNames(QStringList());
    // Deleting an item takes it out of its tree together with its children, so a later clear()
    // does not meet it again. The root item is just forgotten here: both callers call clear() on
    // the tree right after this.
    delete m_pFavoritesItem;
    m_pFavoritesItem = nullptr;
    m_pRootItem = nullptr;
}

// A feature marked as a favourite has an item in both places, and bFavorites selects which one is
// meant. The result is null when the name has no item there.
QTreeWidgetItemEx* QFeaturesWidget::GetItemByName(QString strName, bool bFavorites)
{
    const QMap<QString, QTreeWidgetItemEx*>& map = bFavorites ? m_mapFavoriteItems : m_mapTreeItems;
    return map.value(strName, nullptr);
}

// Collects the direct children, not the whole branch. The list is emptied first, so a null item
// gives an empty list and not the old contents.
void QFeaturesWidget::GetChildItems(QTreeWidgetItem* pItem, QList<QTreeWidgetItem*>& listChildren)
{
    listChildren.clear();
    if (!pItem)
        return;
    for (int i = 0; i < pItem->childCount(); ++i)
        listChildren.append(pItem->child(i));
}

// Reads the level from the item data: with "Expert" selected the result is 1. Without a combo box
// it falls back to 2, Beginner.
int QFeaturesWidget::CurrentUserLevel() const
{
    if (!m_pUserLevel)
        return 2;
    return m_pUserLevel->currentData(Qt::UserRole).toInt();
}

// Sets the visibility in both maps from the level alone, which also undoes what a search has
// hidden. A search that should stay in effect must therefore be applied after this. The level is
// stored in the settings each time.
void QFeaturesWidget::ApplyUserLevel()
{
    const int nLevel = CurrentUserLevel();
    QFeatureTreeFilter::ApplyUserLevel(nLevel, m_mapTreeItems);
    QFeatureTreeFilter::ApplyUserLevel(nLevel, m_mapFavoriteItems);
    if (QLocalCfg* pCfg = QLocalCfg::Instance())
        pCfg->SetUserLevel(nLevel);
}

void QFeaturesWidget::OnUserLevelChanged(int nIndex)
{
    Q_UNUSED(nIndex);
    ApplyUserLevel();
}

void QFeaturesWidget::OnEditSearchTextChanged(QString strText)
{
    // Typing does not search; Enter or the search button does. Only emptying the edit acts at
    // once, and it brings back the view of the user level.
    if (!strText.isEmpty())
        return;
    ApplyUserLevel();
    m_strSearch.clear();
}

void QFeaturesWidget::OnBtnSearch()
{
    if (m_pSearchEdit)
        OnFeaturesSearch(m_pSearchEdit->text());
}

void QFeaturesWidget::OnFeaturesSearch(QString strText)
{
    m_strSearch = strText.trimmed();
    // Shows the whole level again first, so that a new search does not run on what the last one
    // left visible. The favourites are not given to Search() and stay as the level shows them.
    ApplyUserLevel();
    m_filter.Search(m_strSearch, CurrentUserLevel(), m_mapTreeItems);
}

bool QFeaturesWidget::IsItemVisiableInSearchMode(QString strDisplayName, QString strNodeName)
{
    return QFeatureTreeFilter::Matches(m_strSearch, strDisplayName, strNodeName);
}

// Marks childless items that the description knows as feature leaves, the kind SetContextItem()
// accepts for adding a favourite. It runs when a branch is expanded and, from RefreshFeatures(),
// for the items of the tree map.
void QFeaturesWidget::OnItemExpanded(QTreeWidgetItem* pItem)
{
    // Items under Favorites must keep their own kind; as leaves they would be taken for tree
    // features by the context menu.
    if (!pItem || pItem->data(0, Qt::UserRole).toInt() == ITEM_FAVORITES_TOP)
        return;
    for (int i = 0; i < pItem->childCount(); ++i) {
        QTreeWidgetItemEx* pChild = dynamic_cast<QTreeWidgetItemEx*>(pItem->child(i));
        if (!pChild)
            continue;
        const QString strName = pChild->GetXMLNodeName();
        if (!strName.isEmpty() && pChild->childCount() == 0 && Contains(strName))
            pChild->setData(0, Qt::UserRole, ITEM_FEATURE_LEAF);
    }
}

void QFeaturesWidget::OnItemClicked(QTreeWidgetItem* pItem, int nColumn)
{
    Q_UNUSED(nColumn);
    if (!pItem || !m_pDescription)
        return;
    // Emptied before the checks, so an item without an element in the description does not keep
    // showing the text of the item clicked before.
    m_pDescription->setText(QString());
    QTreeWidgetItemEx* pItemEx = dynamic_cast<QTreeWidgetItemEx*>(pItem);
    if (!pItemEx)
        return;
    const QString strName = pItemEx->GetXMLNodeName();
    QDomElement element;
    if (strName.isEmpty() || !GetDomElementNode(strName, element))
        return;
    m_pDescription->insertHtml(GetFeatureDocText(&element));
}

// =====================================================================================
// Typed value editors
// =====================================================================================

void QFeaturesWidget::OnUpdateFeatures(QString strName, QVariant dataVar, bool bFavorites)
{
    if (m_passes.IsAbandoned())
        return;
    QGetFeaturesThread::RegisterTypes();
    _FEATURE_VALUE_ stValue;
    // A variant that holds no record leaves the zeros in place, and the update goes on with them.
    // The last byte of the string is then forced to zero, so the text has an end whatever was
    // delivered.
    std::memset(&stValue, 0, sizeof(stValue));
    if (dataVar.canConvert<_FEATURE_VALUE_>())
        stValue = dataVar.value<_FEATURE_VALUE_>();
    stValue.chStringValue[sizeof(stValue.chStringValue) - 1] = '\0';

    QDomElement element;
    if (!GetDomElementNode(strName, element))
        return;
    // Everything the editor needs was read by the reader thread with this
    // record (the value, its range, the nodes of SigFeatureNodes).
    struct Applying
    {
        QFeaturesWidget* p;
        // Runs on every way out, an exception included. A flag left set would make later calls to
        // ReadIntegerNode() answer from stored values when they should ask the camera.
        ~Applying()
        {
            p->m_bApplyingRecord = false;
            p->m_strRecordName.clear();
        }
    } applying{this};
    // From here until the guard runs, ReadIntegerNode() answers from m_nodeValues. The record's
    // name and value are kept beside the flag for the same span of work.
    m_bApplyingRecord = true;
    m_strRecordName = strName;
    m_recordValue = stValue;
    const GenApi::EAccessMode eMode = static_cast<GenApi::EAccessMode>(stValue.nAccessMode);
    const QString strTag = element.tagName();
    if (strTag == QLatin1String("Boolean")) {
        UpdateBooleanNode(&element, eMode, stValue.bBoolValue, bFavorites);
    } else if (strTag == QLatin1String("Command")) {
        UpdateCommandNode(&element, eMode, bFavorites);
    } else if (strTag == QLatin1String("Integer")) {
        UpdateIntegerNode(&element, eMode, stValue.nIntValue, stValue.nIntMax, stValue.nIntMin, bFavorites);
    } else if (strTag == QLatin1String("Enumeration")) {
        UpdateEnumerationNode(&element, eMode, stValue.nEnumValue, bFavorites);
    } else if (strTag == QLatin1String("Float")) {
        UpdateFloatNode(&element, eMode, stValue.fFloatValue, stValue.fFloatMax, stValue.fFloatMin, bFavorites);
    } else if (strTag == QLatin1String("StringReg")) {
        UpdateStringRegNode(&element, eMode, stValue.chStringValue, stValue.nStringMaxLength, bFavorites);
    } else if (strTag == QLatin1String("IntReg")) {
        UpdateIntRegNode(&element, eMode, bFavorites);
    } else if (strTag != QLatin1String("Category")) {
        // An element type without an editor is hidden. The visibility is set as well, because the
        // hidden flag is worked out anew from the item's visibility and the user level elsewhere,
        // as in FilterRefreshedItem().
        QTreeWidgetItemEx* pItem = GetItemByName(element.attribute(QStringLiteral("Name")), bFavorites);
        if (pItem) {
            pItem->SetVisibility(QStringLiteral("Invisible"));
            pItem->setHidden(true);
        }
    }
}

// The level decides first, and an active search can then only hide more. With a search for "gain",
// a refreshed "Gamma" item is hidden in the tree although the level allows it, while its favourite
// stays visible.
void QFeaturesWidget::FilterRefreshedItem(QTreeWidgetItemEx* pItem, bool bFavorites, const QString& strName)
{
    pItem->setHidden(!pItem->IsItemVisible(CurrentUserLevel()));
    if (!m_strSearch.isEmpty() && !bFavorites && !IsItemVisiableInSearchMode(pItem->GetDisplayName(), strName))
        pItem->setHidden(true);
}

// This and the following update methods pass one unpacked record on to m_refresh. The flag
// bFavorites says whether the favourite's item or the tree's item is meant, since a feature can
// have both.
void QFeaturesWidget::UpdateBooleanNode(QDomElement* pElement, GenApi::EAccessMode eMode, bool bValue, bool bFavorites)
{
    m_refresh.Boolean(pElement, eMode, bValue, bFavorites);
}

void QFeaturesWidget::UpdateCommandNode(QDomElement* pElement, GenApi::EAccessMode eMode, bool bFavorites)
{
    m_refresh.Command(pElement, eMode, bFavorites);
}

// The maximum comes before the minimum, here and in UpdateFloatNode(). The types are the same, so
// a call with the two swapped would compile without a message.
void QFeaturesWidget::UpdateIntegerNode(QDomElement* pElement, GenApi::EAccessMode eMode, long long nValue,
                                        long long nMax, long long nMin, bool bFavorites)
{
    m_refresh.Integer(pElement, eMode, nValue, nMax, nMin, bFavorites);
}

void QFeaturesWidget::UpdateEnumerationNode(QDomElement* pElement, GenApi::EAccessMode eMode, int nValue,
                                            bool bFavorites)
{
    m_refresh.Enumeration(pElement, eMode, nValue, bFavorites);
}

void QFeaturesWidget::UpdateFloatNode(QDomElement* pElement, GenApi::EAccessMode eMode, float fValue, float fMax,
                                      float fMin, bool bFavorites)
{
    m_refresh.Float(pElement, eMode, fValue, fMax, fMin, bFavorites);
}

// pValue points into the local record of OnUpdateFeatures(), which has made sure of its
// terminating zero; it is valid only during this call.
void QFeaturesWidget::UpdateStringRegNode(QDomElement* pElement, GenApi::EAccessMode eMode, char* pValue,
                                          int nMaxLength, bool bFavorites)
{
    m_refresh.StringReg(pElement, eMode, pValue, nMaxLength, bFavorites);
}

void QFeaturesWidget::UpdateIntRegNode(QDomElement* pElement, GenApi::EAccessMode eMode, bool bFavorites)
{
    Q_UNUSED(eMode);
    m_refresh.IntReg(pElement, bFavorites);
}

// =====================================================================================
// Writing values
// =====================================================================================

QWidget* QFeaturesWidget::MessageParent()
{
    // Goes two levels up, past the widget that holds the panel, so that a message belongs to the
    // window around it. The result is null when the panel has no parent.
    QWidget* pParent = parentWidget();
    return pParent ? pParent->parentWidget() : nullptr;
}

// After a refused write the editor may show a value the camera does not have. Reading the
// feature's invalidator list again brings the display back to the camera's state.
void QFeaturesWidget::UpdateFeatureOnSetFailed(QString strFeatureName)
{
    UpdateFeatures(FEATURES_UPDATE_INVALIDATED, strFeatureName);
}

// The slots for edited values leave the write to m_writer and change nothing in the tree
// themselves. The outcome comes back through the signals connected in InitSignals(), for a
// re-read, a failed write or a changed mode.
void QFeaturesWidget::OnBooleanNodeValueChanged(QString strNodeName, int nValue, QPropertyComboBox* pCombox)
{
    Q_UNUSED(pCombox);
    m_writer.WriteBoolean(strNodeName, nValue);
}

void QFeaturesWidget::OnCommandNodeBtnClicked(QString strNodeName, QPropertyPushButton* pCommandBtn)
{
    m_writer.WriteCommand(strNodeName, pCommandBtn);
}

void QFeaturesWidget::OnIntegerNodeValueChanged(QString strNodeName, qlonglong nValue)
{
    m_writer.WriteInteger(strNodeName, nValue);
}

void QFeaturesWidget::OnFloatNodeValueChanged(QString strNodeName, float fValue)
{
    m_writer.WriteFloat(strNodeName, fValue);
}

void QFeaturesWidget::OnEnumerationNodeValueChanged(QString strNodeName, int nValue, QPropertyComboBox* pCommbo)
{
    m_writer.WriteEnumeration(strNodeName, nValue, pCommbo);
}

void QFeaturesWidget::OnStringRegNodeValueChanged(QString strNodeName, QString strValue)
{
    m_writer.WriteStringReg(strNodeName, strValue);
}

bool QFeaturesWidget::IsReReadPending() const
{
    return m_writer.IsReReadPending();
}

void QFeaturesWidget::OnTimeInvalidaterFeaturesUpdate()
{
    // Stopped first so that one due signal leads to one re-read. The feature written last decides
    // which names are requested.
    m_writer.StopReRead();
    UpdateFeatures(FEATURES_UPDATE_INVALIDATED, m_writer.LastWritten());
}

void QFeaturesWidget::OnTriggerModeChanged(int nMode)
{
    // Passes on the mode for the writer to know; no value is written to the camera here.
    m_writer.SetTriggerMode(nMode);
}

// =====================================================================================
// Camera hooks, reader passes, refresh
// =====================================================================================

void QFeaturesWidget::OnCameraOpen(long lCameraID)
{
    // Set before anything else, because ResetFeaturesTree(), the node reads and the reader's scope
    // all take the camera from this member.
    m_lCameraID = lCameraID;
    m_writer.SetCameraID(lCameraID);
    QCameraRef camera = QCameraRef::LookUp(lCameraID);
    if (!camera)
        return;
    // Values still on their way from a pass over the previous camera must
    // not land on the new tree.
    DropPendingReads();
    QDomDocument doc;
    camera->GetXMLDomDocument(doc);
    // The order from here matters. The tree is built from the bound document, the lists that
    // follow are built over the names the tree has set, and UpdateFeatures() at the end needs both
    // the lists and the items.
    BindDocument(doc);
    ResetFeaturesTree();
    GenerateFeaturePValueList();
    GenerateFeaturePairList();
    GenerateFeaturesTLParamsLocked();
    GeneratePSelectedList();
    // What a hostile description made the walks cut, once per opening.
    const QStringList warnings = TakeWarnings() + m_treeBuilder.TakeWarnings();
    for (const QString& strWarning : warnings)
        QFunction::Log(MESSAGE_LOG_LEVEL_WARNING, strWarning);
    if (m_pSearchBtn && m_pSearchEdit) {
        m_pSearchBtn->setEnabled(true);
        m_strSearch.clear();
        // Clearing an edit that held text emits textChanged, so OnEditSearchTextChanged() runs as
        // well and applies the user level to the new tree.
        m_pSearchEdit->clear();
        if (m_pDescription)
            m_pDescription->setText(QString());
        // The tree built so far comes from the description alone; this full pass fetches the
        // values for it.
        UpdateFeatures(FEATURES_UPDATE_ALL, QString());
    }
}

// The ID is not compared, since the panel shows one camera at a time. Pending reads are dropped
// first, and then the maps are emptied before the tree deletes its items.
void QFeaturesWidget::OnCameraClose(long lCameraID)
{
    Q_UNUSED(lCameraID);
    if (!m_pTree || !m_pSearchBtn || !m_pSearchEdit)
        return;
    DropPendingReads();
    RemoveAllItems();
    m_pTree->clear();
    m_lCameraID = -1;
    m_writer.SetCameraID(-1);
    m_pSearchBtn->setEnabled(false);
    // If this emits textChanged, the user level is applied to maps that are already empty, which
    // changes no item.
    m_pSearchEdit->clear();
    m_strSearch.clear();
    if (m_pDescription)
        m_pDescription->setText(QString());
}

// Used on opening as well as on closing, so a camera that replaces another without a close in
// between is covered too. Removing the MetaCall events discards whatever is queued for this
// widget, not just reader records, so a queued call that must arrive should not be aimed at it.
void QFeaturesWidget::DropPendingReads()
{
    m_passes.ClearPending();
    m_writer.StopReRead();
    // A pass still running is let go, not waited for: its camera may not
    // answer. The records it queued and any queued editor signal belong to
    // the camera that is going away; what it sends from now on is dropped
    // as it arrives, and its end is handled as usual.
    if (m_passes.Abandon())
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
}

void QFeaturesWidget::OnCameraStartShot()
{
    if (!m_pTree)
        return;
    // The writer learns of the stream before the re-read is requested. Starting and stopping can
    // change which features are locked, so just those on the TLParamsLocked list are read and not
    // the whole tree.
    m_writer.SetStreamStopped(false);
    UpdateFeatures(FEATURES_UPDATE_TLPARAMSLOCKED, QString());
}

void QFeaturesWidget::OnCameraStopShot()
{
    m_writer.SetStreamStopped(true);
    UpdateFeatures(FEATURES_UPDATE_TLPARAMSLOCKED, QString());
}

void QFeaturesWidget::OnOptionsChanged()
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    // Selecting another level emits currentIndexChanged, and OnUserLevelChanged() then filters the
    // tree; nothing more is needed here.
    if (pCfg && m_pUserLevel)
        m_pUserLevel->SetCurrentSel(pCfg->GetUserLevel());
}

// Requests a pass and returns; the values arrive later in OnUpdateFeatures(). For "Gain" with the
// invalidated type, the names in that feature's invalidator list are requested. A type other than
// the two tested becomes a full pass, whose list stays empty. The feature name matters for the
// invalidated type alone.
void QFeaturesWidget::UpdateFeatures(_FEATURES_UPDATE_TYPE_ eType, QString strFeature)
{
    QList<QString> listNames;
    if (eType == FEATURES_UPDATE_INVALIDATED)
        listNames = GetFeatureInvalidatorList(strFeature);
    else if (eType == FEATURES_UPDATE_TLPARAMSLOCKED)
        listNames = GetTLParamsLockedList();
    else
        eType = FEATURES_UPDATE_ALL;
    m_passes.Request(eType, listNames);
}

// Gathers what a pass needs as plain names, tags and an ID. The reader thread can then work
// without touching the document or the tree items, which belong to the GUI thread.
QFeatureReaderPass::Scope QFeaturesWidget::ReaderPassScope() const
{
    QFeatureReaderPass::Scope scope;
    scope.lCameraID = m_lCameraID;
    const QMap<QString, QDomElement>& elements = Elements();
    for (auto it = elements.constBegin(); it != elements.constEnd(); ++it)
        scope.mapTags.insert(it.key(), it.value().tagName());
    scope.listTree = m_mapTreeItems.keys();
    scope.listFavorites = m_mapFavoriteItems.keys();
    scope.mapNodesToRead = m_mapNodesToRead;
    return scope;
}

void QFeaturesWidget::OnUpdateFeatureThreadStart()
{
    m_passes.PassStarted();
}

void QFeaturesWidget::OnUpdateFeatureThreadEnd()
{
    m_passes.PassEnded();
}

// Also runs when a parameter file load has ended. RefreshFeatures() only requests the values, so
// they are still on their way when this returns.
void QFeaturesWidget::OnBtnRefresh()
{
    if (!m_pRefreshBtn)
        return;
    m_pRefreshBtn->setEnabled(false);
    RefreshFeatures();
    if (!m_pRefreshTimer)
        return;
    // The button comes back from the event loop about 10 ms later and does not wait for the
    // values. The timer would repeat, so OnTimerRefreshFinished() stops it.
    m_pRefreshTimer->start(10);
    if (m_pSearchEdit && !m_strSearch.isEmpty())
        OnFeaturesSearch(m_strSearch);
}

void QFeaturesWidget::OnTimerRefreshFinished()
{
    if (m_pRefreshTimer)
        m_pRefreshTimer->stop();
    if (m_pRefreshBtn)
        m_pRefreshBtn->setEnabled(true);
}

void QFeaturesWidget::RefreshFeatures()
{
    // The camera's name may have changed since the tree was built, so the root item is brought up
    // to date before the values are requested. Without a root item this part is skipped.
    if (m_pRootItem) {
        QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
        if (!camera)
            return;
        // For a remote camera the name is read through its device information. If that fails, the
        // refresh ends here and no pass is requested.
        if (camera->GetRemoteCamera()) {
            JA_CC_DEVICE_INFO stInfo;
            std::memset(&stInfo, 0, sizeof(stInfo));
            camera->GetJACCDevInfo(stInfo);
            QString strName;
            if (!QDeviceDetectThread::ReadRemoteCameraName(stInfo, strName))
                return;
            m_pRootItem->setText(0, strName);
        } else {
            char szName[129];
            std::memset(szName, 0, sizeof(szName));
            camera->GetCameraName(szName, 129);
            m_pRootItem->setText(0, QString::fromUtf8(szName));
        }
        if (m_pRootItem->treeWidget())
            m_pRootItem->setExpanded(true);
        m_pRootItem->SetParentItem(nullptr);
        m_pRootItem->setData(0, Qt::UserRole, ITEM_NODE);
    }
    // Leaves get their kind as when their parent is expanded.
    for (QTreeWidgetItemEx* pItem : qAsConst(m_mapTreeItems))
        OnItemExpanded(pItem);
    UpdateFeatures(FEATURES_UPDATE_ALL, QString());
}

void QFeaturesWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Qt sends this event when a translator is installed or removed. The texts set in code do not
    // change by themselves, so they are set again.
    if (event && event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

void QFeaturesWidget::RefreshWidgetInfo()
{
    // The event can arrive while the controls do not exist, during construction or after the
    // release.
    if (!m_pUserLevelLabel || !m_pUserLevel || !m_pRefreshBtn || !m_pSearchBtn || !m_pDescriptionTitle ||
        !m_pActionAdd || !m_pActionRemove || !m_pActionRemoveAll || !m_pTree)
        return;
    m_pUserLevelLabel->setText(QWidget::tr("User Level:"));
    // Replacing the text by index keeps the item data and the selection, so a change of language
    // neither changes the user level nor filters the tree.
    m_pUserLevel->setItemText(2, QWidget::tr("Beginner"));
    m_pUserLevel->setItemText(1, QWidget::tr("Expert"));
    m_pUserLevel->setItemText(0, QWidget::tr("Guru"));
    m_pRefreshBtn->setToolTip(QWidget::tr("Refresh"));
    m_pSearchBtn->setToolTip(QWidget::tr("Search"));
    m_pDescriptionTitle->setText(QWidget::tr("Attribute Description"));
    m_pActionAdd->setText(QWidget::tr("Add to Favorites"));
    m_pActionRemove->setText(QWidget::tr("Remove"));
    m_pActionRemoveAll->setText(QWidget::tr("Remove All"));
    m_pTree->setHeaderLabels({QWidget::tr("Attribute"), QWidget::tr("Value")});
}

// =====================================================================================
// Favourites
// =====================================================================================

QTreeWidgetItemEx* QFeaturesWidget::NewFavoriteItem(const QString& strName)
{
    // The parent is passed in with the call because ResetFeaturesTree() makes a new favourites
    // item each time it rebuilds the tree.
    return m_favoriteItems.NewItem(m_pFavoritesItem, strName);
}

bool QFeaturesWidget::GenerateFavoritesItems()
{
    return m_favoriteItems.Generate(m_pFavoritesItem);
}

bool QFeaturesWidget::IsFavoritesItem(QString strName)
{
    return m_favorites.Contains(strName);
}

bool QFeaturesWidget::GetFavoritesFromFile()
{
    // The list of names and the items are separate things: this loads the names, and
    // GenerateFavoritesItems() makes items for them when a camera's tree is built.
    m_mapFavoriteItems.clear();
    return m_favorites.Load(FavoritesFilePath());
}

bool QFeaturesWidget::ReadOneFavorite(QDomElement& element)
{
    return m_favorites.ReadOne(element);
}

bool QFeaturesWidget::SaveFavoritesToFile()
{
    return m_favorites.Save(FavoritesFilePath());
}

// Remembers the clicked feature by name, together with whether it was a favourite. The add action
// later asks for a tree feature and the remove action for a favourite. Items of another kind set
// nothing.
void QFeaturesWidget::SetContextItem(QTreeWidgetItem* pItem)
{
    QTreeWidgetItemEx* pItemEx = dynamic_cast<QTreeWidgetItemEx*>(pItem);
    if (!pItemEx)
        return;
    const int nKind = pItem->data(0, Qt::UserRole).toInt();
    if (nKind == ITEM_FAVORITE || nKind == ITEM_FEATURE_LEAF)
        m_favoriteItems.SetContext(pItemEx->GetXMLNodeName(), nKind == ITEM_FAVORITE);
}

void QFeaturesWidget::OnTreeFeaturesCustomContextMenuRequested(const QPoint& pos)
{
    if (!m_pTree || !m_pMenu || !m_pActionAdd || !m_pActionRemove || !m_pActionRemoveAll)
        return;
    QTreeWidgetItem* pItem = m_pTree->itemAt(pos);
    if (!pItem)
        return;
    QTreeWidgetItemEx* pItemEx = dynamic_cast<QTreeWidgetItemEx*>(pItem);
    // An item that is not a QTreeWidgetItemEx has no feature name to look up, so it is treated as
    // if it were already a favourite.
    m_favoriteItems.ShowActions(pItem->data(0, Qt::UserRole).toInt(),
                                !pItemEx || IsFavoritesItem(pItemEx->GetXMLNodeName()), m_pActionAdd,
                                m_pActionRemove, m_pActionRemoveAll);
    // Has to come before exec(), because the slots of the actions run inside it and ask for the
    // stored name.
    SetContextItem(pItem);
    // The menu runs its own event loop, in which a camera may close and the tree be emptied. pItem
    // must not be used after this call.
    m_pMenu->exec(QCursor::pos());
}

void QFeaturesWidget::OnActionFavoriteAdd()
{
    // The item is looked up again by name: the menu's own event loop may
    // have rebuilt or emptied the tree meanwhile.
    QString strName;
    QDomElement element;
    if (!m_pTree || !m_favoriteItems.ContextName(false, strName) || !m_mapTreeItems.contains(strName) ||
        !GetDomElementNode(strName, element))
        return;
    // A new favourite starts without a value, so a full pass is requested to fill it. Removing one
    // needs no pass, as no new item appears.
    if (m_favoriteItems.Add(m_pFavoritesItem, strName, element.tagName()))
        UpdateFeatures(FEATURES_UPDATE_ALL, QString());
}

void QFeaturesWidget::OnActionFavoriteRemove()
{
    QString strName;
    if (m_pTree && m_favoriteItems.ContextName(true, strName))
        m_favoriteItems.Remove(strName);
}

void QFeaturesWidget::OnActionFavoriteRemoveAll()
{
    if (m_pTree)
        m_favoriteItems.RemoveAll();
}

// =====================================================================================
// Feature parameter files
// =====================================================================================

QMap<QString, QString> QFeaturesWidget::GenerateSaveFeatures()
{
    QMap<QString, QString> mapFeatures;
    // Loading a user set invalidates the features it restores, so the invalidator list of
    // UserSetLoad serves as the list of what to save. A name without an element is left out; the
    // rest map to their tag, such as a feature name to "Float".
    const QList<QString> listNames = GetFeatureInvalidatorList(QStringLiteral("UserSetLoad"));
    for (const QString& strName : listNames) {
        QDomElement element;
        if (GetDomElementNode(strName, element))
            mapFeatures.insert(strName, element.tagName());
    }
    return mapFeatures;
}

void QFeaturesWidget::SaveCamFeatures()
{
    m_paramFiles.Save(m_lCameraID, GenerateSaveFeatures());
}

// The values the file writes into the camera reach the tree through SigLoadEnded, which is
// connected to OnBtnRefresh(), and not through this call.
void QFeaturesWidget::LoadCamFeatures()
{
    m_paramFiles.Load(m_lCameraID);
}

// =====================================================================================
// Description pane
// =====================================================================================

void QFeaturesWidget::stringToHtmlFilter(QString& strText)
{
    QFeatureDescription::stringToHtmlFilter(strText);
}

void QFeaturesWidget::stringToHtmlB(QString& strText, QColor color)
{
    QFeatureDescription::stringToHtmlB(strText, color);
}

QString QFeaturesWidget::GetFeatureDocText(QDomElement* pElement)
{
    if (!pElement)
        return QString();
    // The value text is made first and handed over, while *this gives DocText() access to the
    // description for anything else it looks up.
    return QFeatureDescription::DocText(*this, pElement, GetFeatureValueInfo(pElement));
}

QString QFeaturesWidget::GetFeatureValueInfo(QDomElement* pElement)
{
    return m_valueInfo.Text(pElement);
}
