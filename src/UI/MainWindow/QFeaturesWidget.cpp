#include "QFeaturesWidget.h"

#include "QBoundedXml.h"
#include "QCameraContainer.h"
#include "QFeatureDescription.h"
#include "QCameraRef.h"
#include "QFeaturesLoadSaveThread.h"
#include "QFunction.h"
#include "QImageButton.h"
#include "QIntegerParamSetCtrl.h"
#include "QLineEditEx.h"
#include "QLoadingDlg.h"
#include "QLocalCfg.h"
#include "QPropertyComboBox.h"
#include "QPropertyLineEdit.h"
#include "QPropertyPushButton.h"
#include "QScrollAreaEx.h"
#include "QSearchWidget.h"
#include "QTreeWidgetEx.h"
#include "QTreeWidgetItemEx.h"
#include "ZiDovuzoRidavaz.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSaveFile>
#include <QSplitter>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>
#include <cstring>
#include <new>

namespace {

const char* const kLogSource = "DRUX CAPTURE";

const QString kLabelStyle = QStringLiteral("QLabel{color:#666666;font-size:13px;font-family:FZShuSong-Z01S;}");

const QString kHeaderStyle = QStringLiteral(
    "QHeaderView{background:#f2f2f2;}"
    "QHeaderView::section{background:#f2f2f2;font-size:13px;color:#666666;font-family:FZShuSong-Z01S;"
    "border-top:1px solid #f2f2f2;border-left:10px solid #f2f2f2;border-right:1px solid white;"
    "border-bottom:1px solid #f2f2f2;height:24px;}");

QCameraRef LookUpCamera(long lCameraID)
{
    QCameraContainer* pRegistry = QCameraContainer::Instance();
    if (!pRegistry)
        return QCameraRef();
    return QCameraRef(pRegistry->GetCamera(lCameraID));
}

// Text of the last child element with this tag.
QString LastChildText(const QDomElement& element, const QString& strTag)
{
    QString strText;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        if (child.tagName() == strTag)
            strText = child.text();
    return strText;
}

// Camera-supplied text shown as a tooltip stays plain text.
QString PlainToolTip(const QString& strText)
{
    if (strText.isEmpty())
        return strText;
    return QStringLiteral("<span>%1</span>").arg(strText.toHtmlEscaped());
}

// UTF-8 bytes of the text, at most nMax of them, never half a character.
QByteArray Utf8Cut(const QString& strText, int nMax)
{
    QByteArray bytes = strText.toUtf8();
    if (bytes.size() > nMax) {
        int nCut = nMax;
        while (nCut > 0 && (static_cast<unsigned char>(bytes.at(nCut)) & 0xC0) == 0x80)
            --nCut;
        bytes.truncate(nCut);
    }
    return bytes;
}

} // namespace

QString QFeaturesWidget::ms_strFavoritesDir;

void QFeaturesWidget::SetFavoritesDir(const QString& strDir)
{
    ms_strFavoritesDir = strDir;
}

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
{
    m_lCameraID = -1;
    m_bStreamStopped = false;
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
}

QFeaturesWidget::~QFeaturesWidget()
{
    Release();
}

bool QFeaturesWidget::InitWidget()
{
    if (!InitCtrl() || !InitLayout() || !InitMenu() || !InitSignals())
        return false;
    if (!GetFavoritesFromFile()) {
        // An unreadable favourites file must not stop the program: go on
        // without favourites, keep the file as it is, and say so once the
        // message log is listening.
        const QString strText =
            QWidget::tr("The favourites file \"%1\" cannot be read; the program starts without favourites.")
                .arg(QDir::toNativeSeparators(FavoritesFilePath()));
        qWarning("%s", qPrintable(strText));
        QTimer::singleShot(0, this, [strText]() {
            if (QFunction* pFunction = QFunction::Instance())
                pFunction->InsertMessageLog(MESSAGE_LOG_LEVEL_WARNING, QString::fromLatin1(kLogSource), strText);
        });
    }
    m_bFavoritesLoaded = true;
    return true;
}

bool QFeaturesWidget::InitCtrl()
{
    m_pTree = new (std::nothrow) QTreeWidgetEx();
    m_editors.SetTree(m_pTree);
    m_pUserLevelLabel = new (std::nothrow) QLabel();
    try {
        m_pUserLevel = new QPropertyComboBox();
    } catch (const std::bad_alloc&) {
        m_pUserLevel = nullptr;
    }
    m_pRefreshBtn = new (std::nothrow) QImageButton(false);
    m_pSearchEdit = new (std::nothrow) QLineEditEx();
    if (!m_pTree || !m_pUserLevelLabel || !m_pUserLevel || !m_pRefreshBtn || !m_pSearchEdit)
        return false;
    m_pSearchBtn = new (std::nothrow) QSearchWidget(m_pSearchEdit, m_pSearchEdit);
    m_pLoadSaveThread = new (std::nothrow) QFeaturesLoadSaveThread();
    m_pRefreshTimer = new (std::nothrow) QTimer();
    m_pInvalidateTimer = new (std::nothrow) QTimer();
    m_pDescriptionTitle = new (std::nothrow) QLabel();
    m_pDescription = new (std::nothrow) QTextEdit();
    m_pUpperPane = new (std::nothrow) QWidget();
    m_pLowerPane = new (std::nothrow) QWidget();
    m_pSplitter = new (std::nothrow) QSplitter(Qt::Vertical);
    m_pUserLevelStrip = new (std::nothrow) QWidget();
    m_pSearchStrip = new (std::nothrow) QWidget();
    m_pDescriptionStrip = new (std::nothrow) QWidget();
    if (!m_pSearchBtn || !m_pLoadSaveThread || !m_pRefreshTimer || !m_pInvalidateTimer || !m_pDescriptionTitle ||
        !m_pDescription || !m_pUpperPane || !m_pLowerPane || !m_pSplitter || !m_pUserLevelStrip ||
        !m_pSearchStrip || !m_pDescriptionStrip)
        return false;

    m_pSearchEdit->setFixedHeight(26);
    m_pSearchBtn->setToolTip(QWidget::tr("Search"));
    m_pSearchBtn->setFixedSize(24, 24);
    m_pSearchBtn->setEnabled(false);

    m_pUserLevelLabel->setText(QWidget::tr("User Level:"));
    m_pUserLevelLabel->setStyleSheet(kLabelStyle);
    m_pDescriptionTitle->setText(QWidget::tr("Feature Description"));
    m_pDescriptionTitle->setStyleSheet(kLabelStyle);
    m_pDescriptionTitle->setAutoFillBackground(true);
    {
        QPalette pal = m_pDescriptionTitle->palette();
        pal.setColor(QPalette::Window, QColor(242, 242, 242));
        m_pDescriptionTitle->setPalette(pal);
    }

    m_pUserLevel->setFixedWidth(80);
    m_pUserLevel->AddItem(QWidget::tr("Guru"), 0);
    m_pUserLevel->AddItem(QWidget::tr("Expert"), 1);
    m_pUserLevel->AddItem(QWidget::tr("Beginner"), 2);
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (!pCfg)
        return false;
    m_pUserLevel->SetCurrentSel(pCfg->GetUserLevel());

    m_pRefreshBtn->setToolTip(QWidget::tr("Refresh"));
    m_pRefreshBtn->SetBtnImage(QStringLiteral(":/JAS/Resources/function btn/refresh.png"),
                               QStringLiteral(":/JAS/Resources/function btn/refresh_hov.png"),
                               QStringLiteral(":/JAS/Resources/function btn/refresh_sel.png"),
                               QStringLiteral(":/JAS/Resources/function btn/refresh_dis.png"));
    m_pRefreshBtn->setFixedSize(20, 20);

    InitFeaturesTree();

    for (QWidget* pWidget : {static_cast<QWidget*>(m_pUserLevelLabel), static_cast<QWidget*>(m_pUserLevel),
                             static_cast<QWidget*>(m_pDescriptionTitle)}) {
        QPalette pal = pWidget->palette();
        pal.setColor(QPalette::ButtonText, QColor(102, 102, 102));
        pWidget->setPalette(pal);
        QFont font = m_pUserLevelLabel->font();
        font.setFamily(QStringLiteral("FZShuSong-Z01S"));
        font.setPixelSize(13);
        pWidget->setFont(font);
    }
    {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(218, 226, 230));
        setPalette(pal);
        setAutoFillBackground(true);
    }

    m_pDescription->setReadOnly(true);
    m_pDescription->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The library's image scroll bars, as on every other scroll area.
    m_pDescription->setStyleSheet(QScrollAreaEx::ScrollBarStyleSheet());

    m_pReader = new (std::nothrow) QGetFeaturesThread();
    return m_pReader != nullptr;
}

void QFeaturesWidget::InitFeaturesTree()
{
    m_pTree->setColumnCount(2);
    m_pTree->setHeaderLabels({QWidget::tr("Feature"), QWidget::tr("Value")});
    m_pTree->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pTree->setColumnWidth(0, 180);
    m_pTree->setFrameStyle(0);
    m_pTree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pTree->header()->setStyleSheet(kHeaderStyle);
}

namespace {

// Stacks the widgets top to bottom in the pane, edge to edge, after a gap
// of nTopSpacing pixels.
bool StackInPane(QWidget* pPane, int nTopSpacing, std::initializer_list<QWidget*> widgets)
{
    QVBoxLayout* pLayout = new (std::nothrow) QVBoxLayout(pPane);
    if (!pLayout)
        return false;
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    if (nTopSpacing > 0)
        pLayout->addSpacing(nTopSpacing);
    for (QWidget* pWidget : widgets)
        pLayout->addWidget(pWidget);
    return true;
}

} // namespace

bool QFeaturesWidget::InitLayout()
{
    // Search strip: white, 30 px.
    {
        QPalette pal = m_pSearchStrip->palette();
        pal.setColor(QPalette::Window, Qt::white);
        m_pSearchStrip->setPalette(pal);
        m_pSearchStrip->setAutoFillBackground(true);
        m_pSearchStrip->setFixedHeight(30);
        QHBoxLayout* pLayout = new (std::nothrow) QHBoxLayout(m_pSearchStrip);
        if (!pLayout)
            return false;
        pLayout->setContentsMargins(0, 0, 0, 0);
        pLayout->addSpacing(10);
        pLayout->addWidget(m_pSearchEdit);
        pLayout->addSpacing(10);
    }
    if (!StackInPane(m_pUpperPane, 3, {m_pSearchStrip, m_pTree}))
        return false;
    {
        m_pDescriptionStrip->setStyleSheet(QStringLiteral("QWidget{background-color:#f2f2f2}"));
        m_pDescriptionStrip->setFixedHeight(24);
        QHBoxLayout* pLayout = new (std::nothrow) QHBoxLayout(m_pDescriptionStrip);
        if (!pLayout)
            return false;
        pLayout->setContentsMargins(0, 0, 0, 0);
        pLayout->addSpacing(10);
        pLayout->addWidget(m_pDescriptionTitle);
    }
    {
        QPalette pal = m_pUserLevelStrip->palette();
        pal.setColor(QPalette::Window, QColor(236, 244, 244));
        m_pUserLevelStrip->setPalette(pal);
        m_pUserLevelStrip->setAutoFillBackground(true);
        m_pUserLevelStrip->setFixedHeight(24);
        m_pUserLevelLayout = new (std::nothrow) QHBoxLayout(m_pUserLevelStrip);
        if (!m_pUserLevelLayout)
            return false;
        m_pUserLevelLayout->setContentsMargins(0, 0, 0, 0);
        m_pUserLevelLayout->addSpacing(10);
        m_pUserLevelLayout->addWidget(m_pUserLevelLabel);
        m_pUserLevelLayout->addWidget(m_pUserLevel);
        m_pUserLevelLayout->addStretch();
        m_pUserLevelLayout->addWidget(m_pRefreshBtn);
        m_pUserLevelLayout->addSpacing(10);
    }
    if (!StackInPane(m_pLowerPane, 0, {m_pDescriptionStrip, m_pDescription, m_pUserLevelStrip}))
        return false;
    m_pSplitter->addWidget(m_pUpperPane);
    m_pSplitter->addWidget(m_pLowerPane);
    m_pSplitter->setStretchFactor(0, 70);
    m_pSplitter->setStretchFactor(1, 30);

    m_pMainLayout = new (std::nothrow) QVBoxLayout(this);
    if (!m_pMainLayout)
        return false;
    m_pMainLayout->setContentsMargins(0, 0, 0, 0);
    m_pMainLayout->addSpacing(8);
    m_pMainLayout->addWidget(m_pSplitter);
    return true;
}

bool QFeaturesWidget::InitMenu()
{
    m_pMenu = new (std::nothrow) QMenu();
    if (!m_pMenu)
        return false;
    m_pActionAdd = new (std::nothrow) QAction(QWidget::tr("Add to Favorites"), this);
    m_pActionRemove = new (std::nothrow) QAction(QWidget::tr("Remove"), this);
    m_pActionRemoveAll = new (std::nothrow) QAction(QWidget::tr("Remove All"), this);
    if (!m_pActionAdd || !m_pActionRemove || !m_pActionRemoveAll)
        return false;
    m_pMenu->addAction(m_pActionAdd);
    m_pMenu->addAction(m_pActionRemove);
    m_pMenu->addAction(m_pActionRemoveAll);
    return true;
}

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
        connect(m_pLoadSaveThread, &QFeaturesLoadSaveThread::SigFeaturesSaveRst, this,
                &QFeaturesWidget::OnFeaturesSaveRst),
        connect(m_pLoadSaveThread, &QFeaturesLoadSaveThread::SigFeaturesLoadRst, this,
                &QFeaturesWidget::OnFeaturesLoadRst),
        connect(m_pInvalidateTimer, &QTimer::timeout, this, &QFeaturesWidget::OnTimeInvalidaterFeaturesUpdate),
        connect(m_pRefreshTimer, &QTimer::timeout, this, &QFeaturesWidget::OnTimerRefreshFinished),
        connect(m_pReader, &QGetFeaturesThread::SigFeatureNodes, this, &QFeaturesWidget::OnFeatureNodes),
        connect(m_pReader, &QGetFeaturesThread::SigUpdataFeature, this, &QFeaturesWidget::OnUpdateFeatures),
        connect(m_pReader, &QGetFeaturesThread::SigThreadStart, this, &QFeaturesWidget::OnUpdateFeatureThreadStart),
        connect(m_pReader, &QGetFeaturesThread::SigThreadEnd, this, &QFeaturesWidget::OnUpdateFeatureThreadEnd),
    };
    for (const QMetaObject::Connection& c : connections)
        if (!c)
            return false;
    return true;
}

void QFeaturesWidget::Release()
{
    // Only a list that was read (or deliberately started empty) is written:
    // after a failed construction the stored file stays as it was.
    if (m_bFavoritesLoaded) {
        SaveFavoritesToFile();
        m_bFavoritesLoaded = false;
    }
    if (m_pInvalidateTimer)
        m_pInvalidateTimer->stop();
    if (m_pRefreshTimer)
        m_pRefreshTimer->stop();
    // The reader is joined before anything it reports to goes away.
    if (m_pReader) {
        disconnect(m_pReader, nullptr, this, nullptr);
        m_pReader->wait();
        delete m_pReader;
        m_pReader = nullptr;
    }
    if (m_pLoadingDlg) {
        m_pLoadingDlg->close();
        delete m_pLoadingDlg.data();
    }
    m_mapTreeItems.clear();
    m_mapFavoriteItems.clear();
    m_pRootItem = nullptr;
    m_pFavoritesItem = nullptr;
    delete m_pTree;
    m_pTree = nullptr;
    m_editors.SetTree(nullptr);
    delete m_pUserLevel;
    m_pUserLevel = nullptr;
    delete m_pRefreshBtn;
    m_pRefreshBtn = nullptr;
    delete m_pUserLevelLayout;
    m_pUserLevelLayout = nullptr;
    delete m_pMainLayout;
    m_pMainLayout = nullptr;
    delete m_pMenu;
    m_pMenu = nullptr;
    if (m_pLoadSaveThread) {
        disconnect(m_pLoadSaveThread, nullptr, this, nullptr);
        m_pLoadSaveThread->exit(0);
        delete m_pLoadSaveThread;
        m_pLoadSaveThread = nullptr;
    }
    delete m_pRefreshTimer;
    m_pRefreshTimer = nullptr;
    delete m_pInvalidateTimer;
    m_pInvalidateTimer = nullptr;
    // Widgets that no layout took over yet (a failed construction), inner
    // ones first; a parented one goes with its parent.
    for (QWidget* pWidget : {static_cast<QWidget*>(m_pSearchEdit), static_cast<QWidget*>(m_pUserLevelLabel),
                             static_cast<QWidget*>(m_pDescriptionTitle), static_cast<QWidget*>(m_pDescription),
                             m_pUserLevelStrip, m_pSearchStrip, m_pDescriptionStrip, m_pUpperPane, m_pLowerPane,
                             static_cast<QWidget*>(m_pSplitter)}) {
        if (pWidget && !pWidget->parent())
            delete pWidget;
    }
    m_pSplitter = nullptr;
    m_pUpperPane = m_pLowerPane = m_pUserLevelStrip = m_pSearchStrip = m_pDescriptionStrip = nullptr;
    m_pSearchEdit = nullptr;
    m_pSearchBtn = nullptr;
    m_pUserLevelLabel = nullptr;
    m_pDescriptionTitle = nullptr;
    m_pDescription = nullptr;
}

// =====================================================================================
// XML model
// =====================================================================================

void QFeaturesWidget::BindDocument(const QDomDocument& doc)
{
    m_model.Bind(doc);
    m_mapNodesToRead.clear();
    m_nodeValues.clear();
    const QMap<QString, QDomElement>& elements = m_model.Elements();
    for (auto it = elements.constBegin(); it != elements.constEnd(); ++it) {
        const QStringList nodes = NodesReadWith(it.value());
        if (!nodes.isEmpty())
            m_mapNodesToRead.insert(it.key(), nodes);
    }
}

// ---- the XML model's queries, as the panel's own ----

QStringList QFeaturesWidget::NodesReadWith(const QDomElement& element) { return m_model.NodesReadWith(element); }
void QFeaturesWidget::GenerateDomElementMap(QDomElement& element) { m_model.GenerateDomElementMap(element); }
bool QFeaturesWidget::GetDomElementNode(QString strName, QDomElement& element)
{
    return m_model.GetDomElementNode(strName, element);
}
QString QFeaturesWidget::GetFeatureName(QDomElement* pElement) { return m_model.GetFeatureName(pElement); }
QString QFeaturesWidget::GetFeatureType(QDomElement* pElement) { return m_model.GetFeatureType(pElement); }
QString QFeaturesWidget::GetFeatureNameSpace(QDomElement* pElement) { return m_model.GetFeatureNameSpace(pElement); }
QString QFeaturesWidget::GetFeatureVisibility(QDomElement* pElement) { return m_model.GetFeatureVisibility(pElement); }
QString QFeaturesWidget::GetFeatureStreamable(QDomElement* pElement) { return m_model.GetFeatureStreamable(pElement); }
QString QFeaturesWidget::GetFeatureDisplayName(QDomElement* pElement)
{
    return m_model.GetFeatureDisplayName(pElement);
}
QString QFeaturesWidget::GetFeatureDescription(QDomElement* pElement)
{
    return m_model.GetFeatureDescription(pElement);
}
bool QFeaturesWidget::GetPValueText(QDomElement* pElement, QString& strText)
{
    return m_model.GetPValueText(pElement, strText);
}
bool QFeaturesWidget::GetPIsLockedText(QDomElement* pElement, QString& strText)
{
    return m_model.GetPIsLockedText(pElement, strText);
}
bool QFeaturesWidget::GetCategoryImplementedText(QString strName, QString& strText)
{
    return m_model.GetCategoryImplementedText(strName, strText);
}
bool QFeaturesWidget::IsFeatureVisibility(QString strName) { return m_model.IsFeatureVisibility(strName); }
int QFeaturesWidget::QString2Int(QString strText) { return QFeatureXmlModel::QString2Int(strText); }
void QFeaturesWidget::ResetFeaturesInvalidatorMap() { m_model.ResetFeaturesInvalidatorMap(); }
void QFeaturesWidget::GenerateFeaturesInvalidatorMap(QDomElement& element)
{
    m_model.GenerateFeaturesInvalidatorMap(element);
}
void QFeaturesWidget::InsertFeatureInvalidator(QDomElement& element) { m_model.InsertFeatureInvalidator(element); }
void QFeaturesWidget::GenerateInvalidatorListByProperty(QString strNode, QList<QString>& listInvalidators,
                                                        QList<QString>& listVariables)
{
    m_model.GenerateInvalidatorListByProperty(strNode, listInvalidators, listVariables);
}
QFeatureXmlModel& QFeaturesWidget::TreeModel()
{
    m_model.SetTreeNames(m_mapTreeItems.keys());
    return m_model;
}
void QFeaturesWidget::GenerateFeaturePValueList() { TreeModel().GenerateFeaturePValueList(); }
void QFeaturesWidget::GenerateFeaturePairList() { TreeModel().GenerateFeaturePairList(); }
void QFeaturesWidget::GenerateFeaturesTLParamsLocked() { TreeModel().GenerateFeaturesTLParamsLocked(); }
void QFeaturesWidget::GeneratePSelectedList() { TreeModel().GeneratePSelectedList(); }
void QFeaturesWidget::GenerateFeaturePSelectedList(QString strName, QList<QString>& list)
{
    m_model.GenerateFeaturePSelectedList(strName, list);
}
QList<QString> QFeaturesWidget::GetFeaturePVariableList(QString strName)
{
    return m_model.GetFeaturePVariableList(strName);
}
bool QFeaturesWidget::GetFeatureInPair(QString strName, QString& strPartner)
{
    return m_model.GetFeatureInPair(strName, strPartner);
}
bool QFeaturesWidget::GetFeaturePSelectedList(QString strName, QList<QString>& list)
{
    return m_model.GetFeaturePSelectedList(strName, list);
}
QList<QString> QFeaturesWidget::GetFeaturesNameByPValue(QString strNode)
{
    return m_model.GetFeaturesNameByPValue(strNode);
}
bool QFeaturesWidget::IsFeatureInQList(QString strName, QList<QString> list)
{
    return m_model.IsFeatureInQList(strName, list);
}
QList<QString> QFeaturesWidget::GetFeaturesHaveSamePVariable(QString strName)
{
    return m_model.GetFeaturesHaveSamePVariable(strName);
}
QList<QString> QFeaturesWidget::GetFeatureInvalidatorList(QString strName)
{
    return m_model.GetFeatureInvalidatorList(strName);
}

void QFeaturesWidget::OnFeatureNodes(QVariantMap nodeValues)
{
    for (auto it = nodeValues.constBegin(); it != nodeValues.constEnd(); ++it)
        m_nodeValues.insert(it.key(), it.value());
}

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
    QCameraRef camera = LookUpCamera(m_lCameraID);
    if (!camera)
        return false;
    long long nRead = 0;
    const QByteArray name = strNode.toLatin1();
    if (!camera->GetIntegerNodePropertyValue(name.constData(), &nRead))
        return false;
    nValue = nRead;
    return true;
}

// A condition node read as an integer: true only for a successful read of a
// value other than 0.
bool QFeaturesWidget::ReadCondition(const QString& strNode)
{
    qint64 nValue = 0;
    return ReadIntegerNode(strNode, nValue) && nValue != 0;
}

bool QFeaturesWidget::IsFeatureImplemented(QString strNode)
{
    return strNode.isEmpty() ? true : ReadCondition(strNode);
}

bool QFeaturesWidget::IsFeatureAvailable(QString strNode)
{
    return strNode.isEmpty() ? true : ReadCondition(strNode);
}

bool QFeaturesWidget::IsFeatureLocked(QString strNode)
{
    return strNode.isEmpty() ? false : ReadCondition(strNode);
}

void QFeaturesWidget::AddEnumerationEntry(QComboBox* pCombo, QDomElement* pEntry)
{
    if (!pCombo || !pEntry)
        return;
    const QString strName = pEntry->attribute(QStringLiteral("Name"));
    QString strDisplayName, strValue, strImplemented, strAvailable, strLocked;
    for (QDomElement child = pEntry->firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString strTag = child.tagName();
        if (strTag == QLatin1String("DisplayName"))
            strDisplayName = child.text();
        else if (strTag == QLatin1String("Value"))
            strValue = child.text();
        else if (strTag == QLatin1String("pIsImplemented"))
            strImplemented = child.text();
        else if (strTag == QLatin1String("pIsAvailable"))
            strAvailable = child.text();
        else if (strTag == QLatin1String("pIsLocked"))
            strLocked = child.text();
    }
    if (!LookUpCamera(m_lCameraID))
        return;
    if (!IsFeatureImplemented(strImplemented) || !IsFeatureAvailable(strAvailable) || IsFeatureLocked(strLocked))
        return;
    pCombo->addItem(strDisplayName.isEmpty() ? strName : strDisplayName, QVariant(QString2Int(strValue)));
}

bool QFeaturesWidget::GetIntegerInc(QString strNode, qint64& nInc)
{
    return ReadIntegerNode(strNode, nInc);
}

bool QFeaturesWidget::GetInterIncByPValue(QString strName, qint64& nInc)
{
    QSet<QString> visited;
    return IncByPValue(strName, nInc, visited);
}

bool QFeaturesWidget::IncByPValue(const QString& strName, qint64& nInc, QSet<QString>& visited)
{
    // A pValue chain that comes back to a node already followed ends here.
    if (visited.contains(strName))
        return false;
    visited.insert(strName);
    QDomElement element;
    if (!GetDomElementNode(strName, element))
        return false;
    QString strPValue, strInc, strPInc;
    bool bSeen = false;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString strTag = child.tagName();
        if (strTag == QLatin1String("pValue")) {
            strPValue = child.text();
        } else if (strTag == QLatin1String("Inc")) {
            strInc = child.text();
            bSeen = true;
        } else if (strTag == QLatin1String("pInc")) {
            strPInc = child.text();
            bSeen = true;
        }
    }
    if (bSeen) {
        if (strPInc.isEmpty()) {
            bool bOk = false;
            const qint64 nValue = strInc.toLongLong(&bOk, 10);
            nInc = bOk ? nValue : 0;
        } else if (!GetIntegerInc(strPInc, nInc)) {
            nInc = 1;
        }
        return true;
    }
    if (strPValue.isEmpty())
        return false;
    return IncByPValue(strPValue, nInc, visited);
}

bool QFeaturesWidget::IsIPAddrFeature(QString strFeature)
{
    return QFeatureEditorFactory::IsIPAddrFeature(strFeature);
}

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
    RemoveAllItems();
    m_pTree->clear();

    QCameraRef camera = LookUpCamera(m_lCameraID);
    if (!camera)
        return;
    char szName[129];
    std::memset(szName, 0, sizeof(szName));
    camera->GetCameraName(szName, 129);

    m_pFavoritesItem = new (std::nothrow) QTreeWidgetItemEx();
    if (!m_pFavoritesItem)
        return;
    m_pFavoritesItem->setText(0, QStringLiteral("Favorites"));
    m_pFavoritesItem->setData(0, Qt::UserRole, ITEM_FAVORITES_TOP);
    m_pTree->addTopLevelItem(m_pFavoritesItem);
    m_pFavoritesItem->setExpanded(true);
    if (!GenerateFavoritesItems()) {
        QFunction::ShowMessage(MessageParent(), QWidget::tr("Creating Favorites failed."), QString(), QString(), 1);
        return;
    }

    const QDomElement docElement = m_model.Document().documentElement();
    const QDomNodeList categories = docElement.elementsByTagName(QStringLiteral("Category"));
    QDomElement rootCategory;
    for (int i = 0; i < categories.size(); ++i) {
        const QDomElement category = categories.at(i).toElement();
        if (category.attribute(QStringLiteral("Name")) == QLatin1String("Root")) {
            rootCategory = category;
            break;
        }
    }
    if (rootCategory.isNull())
        rootCategory = docElement;
    m_mapCategories.clear();
    for (int i = 0; i < categories.size(); ++i) {
        const QDomElement category = categories.at(i).toElement();
        m_mapCategories[category.attribute(QStringLiteral("Name"))].append(category);
    }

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

bool QFeaturesWidget::InsertCategoryRootNodeChild(QTreeWidgetItemEx* pParent, QDomElement* pCategory,
                                                  QDomNodeList categories)
{
    Q_UNUSED(categories);
    if (!pParent || !pCategory)
        return false;
    QSet<QString> path;
    path.insert(pCategory->attribute(QStringLiteral("Name")));
    return InsertCategoryMembers(pParent, pCategory, path);
}

bool QFeaturesWidget::InsertCategoryMembers(QTreeWidgetItemEx* pParent, QDomElement* pCategory, QSet<QString>& path)
{
    for (QDomElement child = pCategory->firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() != QLatin1String("pFeature"))
            continue;
        const QString strName = child.text();
        QTreeWidgetItemEx* pItem = new (std::nothrow) QTreeWidgetItemEx(pParent);
        if (!pItem)
            return false;
        pItem->setText(0, strName);
        pItem->SetXMLNodeName(strName);
        m_mapTreeItems.insert(strName, pItem);
        pItem->SetParentItem(pParent);
        pItem->setData(0, Qt::UserRole, ITEM_NODE);

        QString strImplemented;
        if (GetCategoryImplementedText(strName, strImplemented) && !IsFeatureImplemented(strImplemented)) {
            pItem->SetVisibility(QStringLiteral("Invisible"));
            pItem->setHidden(true);
        }
        if (!IsFeatureVisibility(strName)) {
            pItem->SetVisibility(QStringLiteral("Invisible"));
            pItem->setHidden(true);
        }

        // A category that contains itself (directly or further down) is not
        // expanded again below itself.
        if (path.contains(strName))
            continue;
        const auto itCategories = m_mapCategories.constFind(strName);
        if (itCategories == m_mapCategories.constEnd())
            continue;
        path.insert(strName);
        // Every Category of that name contributes its members.
        for (QDomElement category : itCategories.value()) {
            if (!InsertCategoryMembers(pItem, &category, path)) {
                path.remove(strName);
                return false;
            }
        }
        path.remove(strName);
    }
    return true;
}

void QFeaturesWidget::RemoveAllItems()
{
    m_mapTreeItems.clear();
    m_mapFavoriteItems.clear();
    delete m_pFavoritesItem;
    m_pFavoritesItem = nullptr;
    m_pRootItem = nullptr;
}

QTreeWidgetItemEx* QFeaturesWidget::GetItemByName(QString strName, bool bFavorites)
{
    const QMap<QString, QTreeWidgetItemEx*>& map = bFavorites ? m_mapFavoriteItems : m_mapTreeItems;
    return map.value(strName, nullptr);
}

void QFeaturesWidget::GetChildItems(QTreeWidgetItem* pItem, QList<QTreeWidgetItem*>& listChildren)
{
    listChildren.clear();
    if (!pItem)
        return;
    for (int i = 0; i < pItem->childCount(); ++i)
        listChildren.append(pItem->child(i));
}

int QFeaturesWidget::CurrentUserLevel() const
{
    if (!m_pUserLevel)
        return 2;
    return m_pUserLevel->currentData(Qt::UserRole).toInt();
}

void QFeaturesWidget::ApplyUserLevel()
{
    const int nLevel = CurrentUserLevel();
    for (QTreeWidgetItemEx* pItem : qAsConst(m_mapTreeItems))
        if (pItem && pItem->treeWidget())
            pItem->setHidden(!pItem->IsItemVisible(nLevel));
    for (QTreeWidgetItemEx* pItem : qAsConst(m_mapFavoriteItems))
        if (pItem && pItem->treeWidget())
            pItem->setHidden(!pItem->IsItemVisible(nLevel));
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
    ApplyUserLevel();
    if (m_strSearch.isEmpty())
        return;

    const int nLevel = CurrentUserLevel();
    QList<QTreeWidgetItemEx*> matches;
    for (auto it = m_mapTreeItems.constBegin(); it != m_mapTreeItems.constEnd(); ++it) {
        QTreeWidgetItemEx* pItem = it.value();
        if (!pItem)
            continue;
        const QString strDisplayName = pItem->GetDisplayName();
        const QString strNodeName = pItem->GetXMLNodeName();
        QDomElement element;
        if (!GetDomElementNode(strNodeName, element))
            continue;
        if (!pItem->IsItemVisible(nLevel))
            continue;
        if (!strDisplayName.contains(m_strSearch, Qt::CaseInsensitive) &&
            !strNodeName.contains(m_strSearch, Qt::CaseInsensitive)) {
            pItem->setHidden(true);
            continue;
        }
        const QString strImplemented = LastChildText(element, QStringLiteral("pIsImplemented"));
        const QString strAvailable = LastChildText(element, QStringLiteral("pIsAvailable"));
        if (IsFeatureImplemented(strImplemented) && IsFeatureAvailable(strAvailable)) {
            pItem->setHidden(false);
            matches.append(pItem);
        }
    }
    for (QTreeWidgetItemEx* pItem : qAsConst(matches)) {
        QTreeWidgetItem* pParent = pItem->parent();
        if (pParent) {
            pParent->setHidden(false);
            pParent->setExpanded(true);
        }
    }
}

bool QFeaturesWidget::IsItemVisiableInSearchMode(QString strDisplayName, QString strNodeName)
{
    if (m_strSearch.isEmpty())
        return true;
    return strDisplayName.contains(m_strSearch, Qt::CaseInsensitive) ||
           strNodeName.contains(m_strSearch, Qt::CaseInsensitive);
}

void QFeaturesWidget::OnItemExpanded(QTreeWidgetItem* pItem)
{
    if (!pItem || pItem->data(0, Qt::UserRole).toInt() == ITEM_FAVORITES_TOP)
        return;
    for (int i = 0; i < pItem->childCount(); ++i) {
        QTreeWidgetItemEx* pChild = dynamic_cast<QTreeWidgetItemEx*>(pItem->child(i));
        if (!pChild)
            continue;
        const QString strName = pChild->GetXMLNodeName();
        if (!strName.isEmpty() && pChild->childCount() == 0 && m_model.Contains(strName))
            pChild->setData(0, Qt::UserRole, ITEM_FEATURE_LEAF);
    }
}

void QFeaturesWidget::OnItemClicked(QTreeWidgetItem* pItem, int nColumn)
{
    Q_UNUSED(nColumn);
    if (!pItem || !m_pDescription)
        return;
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
// Invalidators and dependent-feature lists
// =====================================================================================

// =====================================================================================
// Typed value editors
// =====================================================================================

void QFeaturesWidget::OnUpdateFeatures(QString strName, QVariant dataVar, bool bFavorites)
{
    QGetFeaturesThread::RegisterTypes();
    _FEATURE_VALUE_ stValue;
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
        ~Applying()
        {
            p->m_bApplyingRecord = false;
            p->m_strRecordName.clear();
        }
    } applying{this};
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
        QTreeWidgetItemEx* pItem = GetItemByName(element.attribute(QStringLiteral("Name")), bFavorites);
        if (pItem) {
            pItem->SetVisibility(QStringLiteral("Invisible"));
            pItem->setHidden(true);
        }
    }
}

QTreeWidgetItemEx* QFeaturesWidget::BeginRefresh(QDomElement* pElement, bool bFavorites, RefreshInfo& info,
                                                 QPropertyComboBox* pEnumCombo)
{
    if (!pElement || !m_pTree || !m_pUserLevel || !m_pSearchEdit)
        return nullptr;
    info.strName = pElement->attribute(QStringLiteral("Name"));
    QTreeWidgetItemEx* pItem = GetItemByName(info.strName, bFavorites);
    if (!pItem)
        return nullptr;

    // The old editor is muted first: it must never report after it was
    // replaced (it may still hold the focus and an uncommitted text).
    if (QWidget* pOld = m_pTree->itemWidget(pItem, 1)) {
        pOld->blockSignals(true);
        for (QObject* pChild : pOld->findChildren<QObject*>())
            pChild->blockSignals(true);
        m_pTree->removeItemWidget(pItem, 1);
    }
    pItem->setText(1, QString());
    pItem->ResetData();

    for (QDomElement child = pElement->firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString strTag = child.tagName();
        if (strTag == QLatin1String("DisplayName")) {
            pItem->setText(0, child.text());
            pItem->SetDisplayName(child.text());
        } else if (strTag == QLatin1String("ToolTip")) {
            const QString strDoc = GetFeatureDocText(pElement);
            pItem->SetToolTip(strDoc);
            pItem->setToolTip(1, strDoc);
            pItem->setToolTip(0, PlainToolTip(GetFeatureDisplayName(pElement)));
        } else if (strTag == QLatin1String("Description")) {
            pItem->SetDescription(child.text());
        } else if (strTag == QLatin1String("Visibility")) {
            pItem->SetVisibility(child.text());
        } else if (strTag == QLatin1String("pIsImplemented")) {
            info.strImplemented = child.text();
        } else if (strTag == QLatin1String("pIsAvailable")) {
            info.strAvailable = child.text();
        } else if (strTag == QLatin1String("pIsLocked")) {
            info.strLocked = child.text();
        } else if (strTag == QLatin1String("pValue")) {
            info.strPValue = child.text();
        } else if (strTag == QLatin1String("pInc")) {
            info.strPInc = child.text();
            info.bHasInc = true;
        } else if (strTag == QLatin1String("Inc")) {
            info.strInc = child.text();
            info.bHasInc = true;
        } else if (strTag == QLatin1String("Representation")) {
            info.strRepresentation = child.text();
        } else if (strTag == QLatin1String("EnumEntry") && pEnumCombo) {
            AddEnumerationEntry(pEnumCombo, &child);
        }
    }
    return pItem;
}

void QFeaturesWidget::FinishRefresh(QTreeWidgetItemEx* pItem, QWidget* pEditor, bool bWritable, bool bFavorites,
                                    const QString& strName)
{
    if (pEditor) {
        if (!bWritable) {
            pEditor->setEnabled(false);
            pItem->setDisabled(true);
        } else {
            pItem->setDisabled(false);
        }
    }
    pItem->setHidden(!pItem->IsItemVisible(CurrentUserLevel()));
    if (!m_strSearch.isEmpty() && !bFavorites && !IsItemVisiableInSearchMode(pItem->GetDisplayName(), strName))
        pItem->setHidden(true);
}

namespace {

// Outcome of an access mode: -1 no editor (hidden), 0 read-only, 1 writable
// mode (still subject to the lock and availability).
int AccessOutcome(GenApi::EAccessMode eMode)
{
    switch (eMode) {
    case GenApi::WO:
    case GenApi::RW:
        return 1;
    case GenApi::RO:
        return 0;
    default:
        return -1;
    }
}

} // namespace

bool QFeaturesWidget::CheckAccess(QTreeWidgetItemEx* pItem, const RefreshInfo& info, GenApi::EAccessMode eMode,
                                  bool& bWritable)
{
    if (!IsFeatureImplemented(info.strImplemented)) {
        pItem->SetVisibility(QStringLiteral("Invisible"));
        pItem->setHidden(true);
        return false;
    }
    const bool bAvailable = IsFeatureAvailable(info.strAvailable);
    const bool bLocked = IsFeatureLocked(info.strLocked);
    const int nOutcome = AccessOutcome(eMode);
    if (nOutcome < 0) {
        if (eMode == GenApi::NA)
            pItem->setText(1, QStringLiteral("<error!>"));
        pItem->SetVisibility(QStringLiteral("Invisible"));
        pItem->setHidden(true);
        return false;
    }
    bWritable = nOutcome == 1 && bAvailable && !bLocked;
    return true;
}

QTreeWidgetItemEx* QFeaturesWidget::OpenRefresh(QDomElement* pElement, GenApi::EAccessMode eMode, bool bFavorites,
                                                RefreshInfo& info, bool& bWritable, QPropertyComboBox* pEnumCombo)
{
    if (!LookUpCamera(m_lCameraID))
        return nullptr;
    QTreeWidgetItemEx* pItem = BeginRefresh(pElement, bFavorites, info, pEnumCombo);
    if (!pItem)
        return nullptr;
    bWritable = false;
    if (!CheckAccess(pItem, info, eMode, bWritable))
        return nullptr;
    return pItem;
}

void QFeaturesWidget::UpdateBooleanNode(QDomElement* pElement, GenApi::EAccessMode eMode, bool bValue, bool bFavorites)
{
    RefreshInfo info;
    bool bWritable = false;
    QTreeWidgetItemEx* pItem = OpenRefresh(pElement, eMode, bFavorites, info, bWritable);
    QPropertyComboBox* pCombo = pItem ? m_editors.Boolean(pItem, info.strName, bValue) : nullptr;
    if (!pCombo)
        return;
    QPointer<QPropertyComboBox> guard(pCombo);
    if (!connect(pCombo, &QPropertyComboBox::SigPropertyChanged, this,
                 [this, guard](QString strNode, int nValue, QPropertyComboBox*) {
                     OnBooleanNodeValueChanged(strNode, nValue, guard.data());
                 },
                 Qt::QueuedConnection))
        return;
    FinishRefresh(pItem, pCombo, bWritable, bFavorites, info.strName);
}

void QFeaturesWidget::UpdateCommandNode(QDomElement* pElement, GenApi::EAccessMode eMode, bool bFavorites)
{
    RefreshInfo info;
    bool bWritable = false;
    QTreeWidgetItemEx* pItem = OpenRefresh(pElement, eMode, bFavorites, info, bWritable);
    QPropertyPushButton* pButton = pItem ? m_editors.Command(pItem, info.strName) : nullptr;
    if (!pButton)
        return;
    QPointer<QPropertyPushButton> guard(pButton);
    if (!connect(pButton, &QPropertyPushButton::SigBtnClicked, this,
                 [this, guard](QString strNode, QPropertyPushButton*) { OnCommandNodeBtnClicked(strNode, guard.data()); },
                 Qt::QueuedConnection))
        return;
    FinishRefresh(pItem, pButton, bWritable, bFavorites, info.strName);
}

void QFeaturesWidget::UpdateIntegerNode(QDomElement* pElement, GenApi::EAccessMode eMode, long long nValue,
                                        long long nMax, long long nMin, bool bFavorites)
{
    RefreshInfo info;
    bool bWritable = false;
    QTreeWidgetItemEx* pItem = OpenRefresh(pElement, eMode, bFavorites, info, bWritable);
    if (!pItem)
        return;
    QWidget* pEditor = nullptr;
    switch (QFeatureEditorFactory::ChooseIntegerEditor(info.strRepresentation, nMin, nMax, eMode)) {
    case QFeatureEditorFactory::INTEGER_LINE_EDIT: {
        QPropertyLineEdit* pEdit =
            m_editors.IntegerLineEdit(pItem, info.strName, info.strRepresentation, nValue, nMin, nMax);
        if (!pEdit || !connect(pEdit, &QPropertyLineEdit::SigIntegerPropertyChanged, this,
                               &QFeaturesWidget::OnIntegerNodeValueChanged, Qt::QueuedConnection))
            return;
        pEditor = pEdit;
        break;
    }
    case QFeatureEditorFactory::INTEGER_TEXT:
        pItem->setText(1, QString::number(nValue));
        pItem->setDisabled(true);
        break;
    case QFeatureEditorFactory::INTEGER_SLIDER: {
        qint64 nInc = 1;
        if (!info.strPInc.isEmpty()) {
            qint64 nRead = 1;
            if (GetIntegerInc(info.strPInc, nRead))
                nInc = nRead;
        } else if (!info.strInc.isEmpty()) {
            nInc = info.strInc.toLongLong();
        } else if (!info.strPValue.isEmpty()) {
            qint64 nRead = 1;
            if (GetInterIncByPValue(info.strPValue, nRead))
                nInc = nRead;
        }
        QIntegerParamSetCtrl* pCtrl = m_editors.IntegerSlider(pItem, info.strName, nValue, nMin, nMax, nInc);
        if (!pCtrl || !connect(pCtrl, &QIntegerParamSetCtrl::SigValueChanged, this,
                               &QFeaturesWidget::OnIntegerNodeValueChanged, Qt::QueuedConnection))
            return;
        pEditor = pCtrl;
        break;
    }
    }
    FinishRefresh(pItem, pEditor, bWritable, bFavorites, info.strName);
}

void QFeaturesWidget::UpdateEnumerationNode(QDomElement* pElement, GenApi::EAccessMode eMode, int nValue,
                                            bool bFavorites)
{
    if (!LookUpCamera(m_lCameraID))
        return;
    QPropertyComboBox* pCombo = QFeatureEditorFactory::NewEnumeration();
    if (!pCombo)
        return;
    RefreshInfo info;
    bool bWritable = false;
    QTreeWidgetItemEx* pItem = OpenRefresh(pElement, eMode, bFavorites, info, bWritable, pCombo);
    if (!pItem) {
        delete pCombo;
        return;
    }
    m_editors.PlaceEnumeration(pItem, pCombo, info.strName, nValue);
    QPointer<QPropertyComboBox> guard(pCombo);
    if (!connect(pCombo, &QPropertyComboBox::SigPropertyChanged, this,
                 [this, guard](QString strNode, int nNewValue, QPropertyComboBox*) {
                     OnEnumerationNodeValueChanged(strNode, nNewValue, guard.data());
                 },
                 Qt::QueuedConnection))
        return;
    FinishRefresh(pItem, pCombo, bWritable, bFavorites, info.strName);
}

void QFeaturesWidget::UpdateFloatNode(QDomElement* pElement, GenApi::EAccessMode eMode, float fValue, float fMax,
                                      float fMin, bool bFavorites)
{
    RefreshInfo info;
    bool bWritable = false;
    QTreeWidgetItemEx* pItem = OpenRefresh(pElement, eMode, bFavorites, info, bWritable);
    QPropertyLineEdit* pEdit = pItem ? m_editors.Float(pItem, info.strName, fValue, fMin, fMax) : nullptr;
    if (!pEdit || !connect(pEdit, &QPropertyLineEdit::SigPropertyChanged, this,
                           &QFeaturesWidget::OnFloatNodeValueChanged, Qt::QueuedConnection))
        return;
    FinishRefresh(pItem, pEdit, bWritable, bFavorites, info.strName);
}

void QFeaturesWidget::UpdateStringRegNode(QDomElement* pElement, GenApi::EAccessMode eMode, char* pValue,
                                          int nMaxLength, bool bFavorites)
{
    RefreshInfo info;
    bool bWritable = false;
    QTreeWidgetItemEx* pItem = OpenRefresh(pElement, eMode, bFavorites, info, bWritable);
    QPropertyLineEdit* pEdit =
        pItem ? m_editors.String(pItem, info.strName, QString::fromUtf8(pValue ? pValue : ""), nMaxLength, bWritable)
              : nullptr;
    if (!pEdit || !connect(pEdit, &QPropertyLineEdit::SigStringRegPropertyChanged, this,
                           &QFeaturesWidget::OnStringRegNodeValueChanged, Qt::QueuedConnection))
        return;
    FinishRefresh(pItem, pEdit, bWritable, bFavorites, info.strName);
}

void QFeaturesWidget::UpdateIntRegNode(QDomElement* pElement, GenApi::EAccessMode eMode, bool bFavorites)
{
    Q_UNUSED(eMode);
    RefreshInfo info;
    QTreeWidgetItemEx* pItem = BeginRefresh(pElement, bFavorites, info, nullptr);
    if (!pItem)
        return;
    pItem->setText(1, QStringLiteral("IntRegValue"));
    // Only the level and the search decide whether it shows.
    FinishRefresh(pItem, nullptr, false, bFavorites, info.strName);
}

// =====================================================================================
// Writing values
// =====================================================================================

QWidget* QFeaturesWidget::MessageParent()
{
    QWidget* pParent = parentWidget();
    return pParent ? pParent->parentWidget() : nullptr;
}

void QFeaturesWidget::WriteFailed(QCamera* pCamera, const QString& strName, const QString& strValue, bool bShowBox,
                                  bool bCommand)
{
    char szError[513];
    std::memset(szError, 0, sizeof(szError));
    pCamera->GetLastErrorRemark(szError, 512);
    const QString strError = QString::fromUtf8(szError);
    if (bShowBox) {
        const QString strDetails = bCommand ? QWidget::tr("Node '%1': Execution failed. %2").arg(strName, strError)
                                            : QWidget::tr("Node '%1':failed to save value '%2'. %3")
                                                  .arg(strName, strValue, strError);
        QFunction::ShowMessage(MessageParent(), QWidget::tr("Failed to set the attribute value."), strDetails,
                               QString(), 1);
    }
    UpdateFeatureOnSetFailed(strName);
}

QCameraRef QFeaturesWidget::BeginWrite(const QString& strNodeName)
{
    m_strLastWritten = strNodeName;
    if (strNodeName.isEmpty())
        return QCameraRef();
    return LookUpCamera(m_lCameraID);
}

void QFeaturesWidget::EndWrite(QCamera* pCamera, bool bWritten, const QString& strName, const QString& strValue,
                               bool bShowBox)
{
    if (bWritten) {
        if (m_pInvalidateTimer)
            m_pInvalidateTimer->start(100);
    } else {
        WriteFailed(pCamera, strName, strValue, bShowBox, false);
    }
}

void QFeaturesWidget::UpdateFeatureOnSetFailed(QString strFeatureName)
{
    UpdateFeatures(FEATURES_UPDATE_INVALIDATED, strFeatureName);
}

void QFeaturesWidget::OnBooleanNodeValueChanged(QString strNodeName, int nValue, QPropertyComboBox* pCombox)
{
    Q_UNUSED(pCombox);
    QCameraRef camera = BeginWrite(strNodeName);
    if (!camera)
        return;
    int nWrite = nValue;
    if (nValue == 0)
        nWrite = 1;
    else if (nValue == 1)
        nWrite = 0;
    const QByteArray name = strNodeName.toUtf8();
    EndWrite(camera.Get(), camera->SetBooleanNodePropertyValue(name.constData(), nWrite), strNodeName,
             QString::number(nWrite), true);
}

void QFeaturesWidget::OnCommandNodeBtnClicked(QString strNodeName, QPropertyPushButton* pCommandBtn)
{
    // After the stream was stopped here, the first AcquisitionStart only
    // re-arms: the camera is already stopped by the application's own road.
    if (strNodeName == QLatin1String("AcquisitionStart") && m_bStreamStopped) {
        m_bStreamStopped = false;
        return;
    }
    if (pCommandBtn)
        pCommandBtn->setEnabled(false);
    QCameraRef camera = BeginWrite(strNodeName);
    if (!camera)
        return;
    const QByteArray name = strNodeName.toUtf8();
    if (camera->SetCommandNodePropertyValue(name.constData())) {
        if (strNodeName == QLatin1String("DeviceReset"))
            QFunction::ShowMessage(this, QWidget::tr("The camera will reboot. Please reconnect the\ncamera later."),
                                   QString(), QString(), 0);
        if (m_pInvalidateTimer)
            m_pInvalidateTimer->start(100);
    } else {
        WriteFailed(camera.Get(), strNodeName, QString(), true, true);
    }
}

void QFeaturesWidget::OnIntegerNodeValueChanged(QString strNodeName, qlonglong nValue)
{
    QCameraRef camera = BeginWrite(strNodeName);
    if (!camera)
        return;
    if (strNodeName == QLatin1String("GevSCPSPacketSize") ||
        strNodeName == QLatin1String("DeviceStreamChannelPacketSize")) {
        // The advised size is worked out on this thread only: the camera
        // rebuilds its own element map for it without a lock.
        const int nAdvice = camera->GetCheckPacketSize();
        const qint64 nUpper = static_cast<qint64>(nAdvice) + 500;
        const qint64 nLower = static_cast<qint64>(nAdvice) - 500;
        if (nAdvice > 0 && (nValue > nUpper || nValue < nLower) && !camera->IsShotting())
            QFunction::ShowMessage(MessageParent(), QWidget::tr("Recommended value: %1").arg(nAdvice), QString(),
                                   QString(), 2);
    }
    const QByteArray name = strNodeName.toUtf8();
    // Whether a failure is shown is asked after the write, as it ends.
    const bool bWritten = camera->SetIntegerNodePropertyValue(name.constData(), nValue);
    EndWrite(camera.Get(), bWritten, strNodeName, QString::number(nValue), !bWritten && !camera->IsShotting());
}

void QFeaturesWidget::OnFloatNodeValueChanged(QString strNodeName, float fValue)
{
    QCameraRef camera = BeginWrite(strNodeName);
    if (!camera)
        return;
    const QByteArray name = strNodeName.toUtf8();
    if (camera->SetFloatNodePropertyValue(name.constData(), fValue)) {
        if (strNodeName == QLatin1String("AcquisitionFrameRate"))
            emit SigUpdateTargetFrameRate();
        if (m_pInvalidateTimer)
            m_pInvalidateTimer->start(100);
    } else {
        WriteFailed(camera.Get(), strNodeName, QString::number(static_cast<double>(fValue), 'g', 6),
                    !camera->IsShotting(), false);
    }
}

void QFeaturesWidget::OnEnumerationNodeValueChanged(QString strNodeName, int nValue, QPropertyComboBox* pCommbo)
{
    // The editor may already have been replaced by a re-read; the choice
    // the user made is still written.
    if (pCommbo)
        pCommbo->setEnabled(false);
    QCameraRef camera = BeginWrite(strNodeName);
    if (!camera)
        return;
    const bool bTriggerMode = strNodeName == QLatin1String("TriggerMode");
    if (bTriggerMode && nValue == 0) {
        OnTriggerModeChanged(0);
        emit SigTriggerModeChanged();
    }
    const QByteArray name = strNodeName.toUtf8();
    if (camera->SetEnumerationNodePropertyValue(name.constData(), nValue)) {
        if (bTriggerMode && nValue == 1) {
            // The camera needs the time to switch before frames are awaited
            // in triggered mode; the GUI waits, sleeping.
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < 500)
                QThread::msleep(static_cast<unsigned long>(qMax<qint64>(1, 500 - timer.elapsed())));
            OnTriggerModeChanged(1);
            emit SigTriggerModeChanged();
        }
        if (strNodeName == QLatin1String("AcquisitionMode"))
            emit SigAcquisitionModeChanged();
        if (strNodeName == QLatin1String("ImageCompressionMode"))
            emit SigCompressionModeChanged();
        if (m_pInvalidateTimer)
            m_pInvalidateTimer->start(300);
    } else {
        WriteFailed(camera.Get(), strNodeName, QString::number(nValue), true, false);
    }
}

void QFeaturesWidget::OnStringRegNodeValueChanged(QString strNodeName, QString strValue)
{
    QCameraRef camera = BeginWrite(strNodeName);
    if (!camera)
        return;
    // UTF-8, at most 256 bytes, never half a character.
    const QByteArray value = Utf8Cut(strValue, 256);
    const QByteArray name = strNodeName.toUtf8();
    EndWrite(camera.Get(), camera->SetStringRegNodePropertyValue(name.constData(), value.constData()), strNodeName,
             strValue, true);
}

bool QFeaturesWidget::IsReReadPending() const
{
    return m_pInvalidateTimer && m_pInvalidateTimer->isActive();
}

void QFeaturesWidget::OnTimeInvalidaterFeaturesUpdate()
{
    if (!m_pInvalidateTimer)
        return;
    m_pInvalidateTimer->stop();
    UpdateFeatures(FEATURES_UPDATE_INVALIDATED, m_strLastWritten);
}

void QFeaturesWidget::OnTriggerModeChanged(int nMode)
{
    QCameraRef camera = LookUpCamera(m_lCameraID);
    if (camera)
        camera->SetTriggerMode(nMode);
}

// =====================================================================================
// Camera hooks, reader passes, refresh
// =====================================================================================

void QFeaturesWidget::OnCameraOpen(long lCameraID)
{
    m_lCameraID = lCameraID;
    QCameraRef camera = LookUpCamera(lCameraID);
    if (!camera)
        return;
    // Values still on their way from a pass over the previous camera must
    // not land on the new tree.
    DropPendingReads();
    QDomDocument doc;
    camera->GetXMLDomDocument(doc);
    BindDocument(doc);
    ResetFeaturesTree();
    GenerateFeaturePValueList();
    GenerateFeaturePairList();
    GenerateFeaturesTLParamsLocked();
    GeneratePSelectedList();
    if (m_pSearchBtn && m_pSearchEdit) {
        m_pSearchBtn->setEnabled(true);
        m_strSearch.clear();
        m_pSearchEdit->clear();
        if (m_pDescription)
            m_pDescription->setText(QString());
        UpdateFeatures(FEATURES_UPDATE_ALL, QString());
    }
}

void QFeaturesWidget::OnCameraClose(long lCameraID)
{
    Q_UNUSED(lCameraID);
    if (!m_pTree || !m_pSearchBtn || !m_pSearchEdit)
        return;
    DropPendingReads();
    RemoveAllItems();
    m_pTree->clear();
    m_lCameraID = -1;
    m_pSearchBtn->setEnabled(false);
    m_pSearchEdit->clear();
    m_strSearch.clear();
    if (m_pDescription)
        m_pDescription->setText(QString());
}

void QFeaturesWidget::DropPendingReads()
{
    m_pendingReads.Clear();
    if (m_pInvalidateTimer)
        m_pInvalidateTimer->stop();
    if (m_pReader && m_bReaderBusy) {
        m_pReader->wait();
        // The pass's records, its end and any queued editor signal belong to
        // the camera that is going away.
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
        OnUpdateFeatureThreadEnd();
    }
}

void QFeaturesWidget::OnCameraStartShot()
{
    if (!m_pTree)
        return;
    m_bStreamStopped = false;
    UpdateFeatures(FEATURES_UPDATE_TLPARAMSLOCKED, QString());
}

void QFeaturesWidget::OnCameraStopShot()
{
    m_bStreamStopped = true;
    UpdateFeatures(FEATURES_UPDATE_TLPARAMSLOCKED, QString());
}

void QFeaturesWidget::OnOptionsChanged()
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (pCfg && m_pUserLevel)
        m_pUserLevel->SetCurrentSel(pCfg->GetUserLevel());
}

void QFeaturesWidget::UpdateFeatures(_FEATURES_UPDATE_TYPE_ eType, QString strFeature)
{
    if (!m_pReader)
        return;
    QList<QString> listNames;
    if (eType == FEATURES_UPDATE_INVALIDATED)
        listNames = GetFeatureInvalidatorList(strFeature);
    else if (eType == FEATURES_UPDATE_TLPARAMSLOCKED)
        listNames = m_model.GetTLParamsLockedList();
    else
        eType = FEATURES_UPDATE_ALL;

    if (m_bReaderBusy) {
        // Merged into the one request that runs right after the pass: a
        // full read absorbs everything, otherwise the names add up.
        if (eType == FEATURES_UPDATE_ALL)
            m_pendingReads.AddAll();
        else
            m_pendingReads.AddNames(listNames);
        return;
    }
    StartReaderPass(eType, listNames);
}

void QFeaturesWidget::StartReaderPass(_FEATURES_UPDATE_TYPE_ eType, const QList<QString>& listNames)
{
    QMap<QString, QString> mapTags;
    const QMap<QString, QDomElement>& elements = m_model.Elements();
    for (auto it = elements.constBegin(); it != elements.constEnd(); ++it)
        mapTags.insert(it.key(), it.value().tagName());
    m_pReader->SetThreadInfo(m_lCameraID, mapTags, eType, m_mapTreeItems.keys(), m_mapFavoriteItems.keys(),
                             eType == FEATURES_UPDATE_INVALIDATED ? listNames : QList<QString>(),
                             eType == FEATURES_UPDATE_TLPARAMSLOCKED ? listNames : QList<QString>());
    m_pReader->SetNodesToRead(m_mapNodesToRead);
    m_bReaderBusy = true;
    m_pReader->start(QThread::InheritPriority);
}

void QFeaturesWidget::OnUpdateFeatureThreadStart()
{
    if (m_pLoadingDlg) {
        delete m_pLoadingDlg.data();
        m_pLoadingDlg = nullptr;
    }
    if (!m_bReaderBusy)
        return; // the pass already ended and was handled
    QLoadingDlg* pDlg = new (std::nothrow) QLoadingDlg(this);
    if (!pDlg)
        return;
    m_pLoadingDlg = pDlg;
    pDlg->setGeometry(QRect(QPoint(4000, 4000), QPoint(4000, 4000)));
    // Application-modal: no user input reaches the program until the pass
    // ends, while its records keep arriving in this nested loop.
    pDlg->exec();
}

void QFeaturesWidget::OnUpdateFeatureThreadEnd()
{
    if (m_pLoadingDlg) {
        QLoadingDlg* pDlg = m_pLoadingDlg.data();
        m_pLoadingDlg = nullptr;
        pDlg->close();
        pDlg->deleteLater();
    }
    if (!m_bReaderBusy)
        return;
    // run() emitted its end as its last act; let it return so the thread
    // can be started again.
    if (m_pReader)
        m_pReader->wait();
    m_bReaderBusy = false;
    bool bAll = false;
    QList<QString> listNames;
    if (m_pendingReads.Take(bAll, listNames)) {
        if (m_pReader && m_lCameraID >= 0)
            StartReaderPass(bAll ? FEATURES_UPDATE_ALL : FEATURES_UPDATE_INVALIDATED, listNames);
    }
}

void QFeaturesWidget::OnBtnRefresh()
{
    if (!m_pRefreshBtn)
        return;
    m_pRefreshBtn->setEnabled(false);
    RefreshFeatures();
    if (!m_pRefreshTimer)
        return;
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
    if (m_pRootItem) {
        QCameraRef camera = LookUpCamera(m_lCameraID);
        if (!camera)
            return;
        if (camera->GetRemoteCamera()) {
            JA_CC_DEVICE_INFO stInfo;
            std::memset(&stInfo, 0, sizeof(stInfo));
            camera->GetJACCDevInfo(stInfo);
            void* pHandle = nullptr;
            if (JA_CC_CreateHandleWithoutLog(&pHandle, &stInfo) != JA_OK || !pHandle)
                return;
            const int nResult = JA_CC_GetDeviceInfo(pHandle, &stInfo);
            JA_CC_DestroyHandle(pHandle);
            if (nResult != JA_OK)
                return;
            const JA_GIGE_DEVICE_INFO& gige = stInfo.SpecialInfo.stGigEInfo;
            auto field = [](const unsigned char* p, size_t n) {
                return QString::fromUtf8(reinterpret_cast<const char*>(p), static_cast<int>(strnlen(
                                                                               reinterpret_cast<const char*>(p), n)));
            };
            QString strName = field(gige.chUserDefinedName, sizeof(gige.chUserDefinedName));
            if (strName.isEmpty())
                strName = QStringLiteral("%1 %2").arg(field(gige.chManufacturerName, sizeof(gige.chManufacturerName)),
                                                      field(gige.chModelName, sizeof(gige.chModelName)));
            strName = QStringLiteral("%1 (%2)").arg(strName, field(gige.chSerialNumber, sizeof(gige.chSerialNumber)));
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
    for (QTreeWidgetItemEx* pItem : qAsConst(m_mapTreeItems)) {
        if (!pItem)
            continue;
        for (int i = 0; i < pItem->childCount(); ++i) {
            QTreeWidgetItemEx* pChild = dynamic_cast<QTreeWidgetItemEx*>(pItem->child(i));
            if (!pChild)
                continue;
            const QString strName = pChild->GetXMLNodeName();
            if (!strName.isEmpty() && pChild->childCount() == 0 && m_model.Contains(strName))
                pChild->setData(0, Qt::UserRole, ITEM_FEATURE_LEAF);
        }
    }
    UpdateFeatures(FEATURES_UPDATE_ALL, QString());
}

void QFeaturesWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event && event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

void QFeaturesWidget::RefreshWidgetInfo()
{
    if (!m_pUserLevelLabel || !m_pUserLevel || !m_pRefreshBtn || !m_pSearchBtn || !m_pDescriptionTitle ||
        !m_pActionAdd || !m_pActionRemove || !m_pActionRemoveAll || !m_pTree)
        return;
    m_pUserLevelLabel->setText(QWidget::tr("User Level:"));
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
    if (!m_pFavoritesItem)
        return nullptr;
    QTreeWidgetItemEx* pItem = new (std::nothrow) QTreeWidgetItemEx(m_pFavoritesItem, 0);
    if (!pItem)
        return nullptr;
    pItem->setText(0, strName);
    pItem->SetXMLNodeName(strName);
    pItem->SetFavoriteItem(true);
    pItem->setData(0, Qt::UserRole, ITEM_FAVORITE);
    return pItem;
}

bool QFeaturesWidget::GenerateFavoritesItems()
{
    if (!m_pFavoritesItem)
        return false;
    const QMap<QString, QString>& favorites = m_favorites.Map();
    for (auto it = favorites.constBegin(); it != favorites.constEnd(); ++it) {
        if (it.key().isEmpty() || it.value().isEmpty() || m_mapFavoriteItems.contains(it.key()))
            continue;
        QTreeWidgetItemEx* pItem = NewFavoriteItem(it.key());
        if (!pItem)
            return false;
        m_mapFavoriteItems.insert(it.key(), pItem);
    }
    return true;
}

bool QFeaturesWidget::IsFavoritesItem(QString strName)
{
    return m_favorites.Contains(strName);
}

bool QFeaturesWidget::GetFavoritesFromFile()
{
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

void QFeaturesWidget::SetContextItem(QTreeWidgetItem* pItem)
{
    QTreeWidgetItemEx* pItemEx = dynamic_cast<QTreeWidgetItemEx*>(pItem);
    if (!pItemEx)
        return;
    const int nKind = pItem->data(0, Qt::UserRole).toInt();
    if (nKind != ITEM_FAVORITE && nKind != ITEM_FEATURE_LEAF)
        return;
    m_strContextName = pItemEx->GetXMLNodeName();
    m_bContextFavorite = nKind == ITEM_FAVORITE;
}

void QFeaturesWidget::OnTreeFeaturesCustomContextMenuRequested(const QPoint& pos)
{
    if (!m_pTree || !m_pMenu || !m_pActionAdd || !m_pActionRemove || !m_pActionRemoveAll)
        return;
    QTreeWidgetItem* pItem = m_pTree->itemAt(pos);
    if (!pItem)
        return;
    const int nKind = pItem->data(0, Qt::UserRole).toInt();
    m_pActionAdd->setVisible(false);
    m_pActionRemove->setVisible(false);
    m_pActionRemoveAll->setVisible(false);
    switch (nKind) {
    case ITEM_FAVORITE:
        m_pActionRemove->setVisible(true);
        m_pActionRemove->setEnabled(true);
        SetContextItem(pItem);
        break;
    case ITEM_FAVORITES_TOP:
        m_pActionRemoveAll->setVisible(true);
        m_pActionRemoveAll->setEnabled(true);
        break;
    case ITEM_FEATURE_LEAF: {
        m_pActionAdd->setVisible(true);
        QTreeWidgetItemEx* pItemEx = dynamic_cast<QTreeWidgetItemEx*>(pItem);
        m_pActionAdd->setEnabled(pItemEx && !IsFavoritesItem(pItemEx->GetXMLNodeName()));
        SetContextItem(pItem);
        break;
    }
    case ITEM_NODE:
        m_pActionAdd->setVisible(true);
        m_pActionAdd->setEnabled(false);
        break;
    default:
        break;
    }
    m_pMenu->exec(QCursor::pos());
}

void QFeaturesWidget::OnActionFavoriteAdd()
{
    // The item is looked up again by name: the menu's own event loop may
    // have rebuilt or emptied the tree meanwhile.
    if (!m_pTree || m_strContextName.isEmpty() || m_bContextFavorite)
        return;
    const QString strName = m_strContextName;
    if (!m_mapTreeItems.contains(strName))
        return;
    QDomElement element;
    if (!GetDomElementNode(strName, element))
        return;
    const QString strType = element.tagName();
    if (strType.isEmpty() || m_mapFavoriteItems.contains(strName))
        return;
    QTreeWidgetItemEx* pItem = NewFavoriteItem(strName);
    if (!pItem)
        return;
    m_mapFavoriteItems.insert(strName, pItem);
    m_favorites.Add(strName, strType);
    UpdateFeatures(FEATURES_UPDATE_ALL, QString());
}

void QFeaturesWidget::OnActionFavoriteRemove()
{
    if (!m_pTree || m_strContextName.isEmpty() || !m_bContextFavorite)
        return;
    const QString strName = m_strContextName;
    m_favorites.Remove(strName);
    QTreeWidgetItemEx* pItem = m_mapFavoriteItems.take(strName);
    delete pItem;
    m_strContextName.clear();
    m_bContextFavorite = false;
}

void QFeaturesWidget::OnActionFavoriteRemoveAll()
{
    if (!m_pTree)
        return;
    qDeleteAll(m_mapFavoriteItems);
    m_mapFavoriteItems.clear();
    m_favorites.Clear();
    if (m_bContextFavorite) {
        m_strContextName.clear();
        m_bContextFavorite = false;
    }
}

// =====================================================================================
// Feature parameter files
// =====================================================================================

QMap<QString, QString> QFeaturesWidget::GenerateSaveFeatures()
{
    QMap<QString, QString> mapFeatures;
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
    if (!m_pLoadSaveThread)
        return;
    if (m_pLoadSaveThread->isRunning()) {
        QFunction::ShowMessage(MessageParent(), QWidget::tr("Thread is running."), QString(), QString(), 1);
        return;
    }
    QMap<QString, QString> mapFeatures = GenerateSaveFeatures();
    if (mapFeatures.isEmpty())
        return;
    const QString strDefault =
        QStringLiteral("%1.xml").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")));
    const QString strPath =
        QFileDialog::getSaveFileName(this, QWidget::tr("Save Attributes"), strDefault, QStringLiteral("XML (*.xml)"));
    if (strPath.isEmpty() || !m_pLoadSaveThread || m_pLoadSaveThread->isRunning())
        return;
    m_pLoadSaveThread->SetCameraID(m_lCameraID);
    m_pLoadSaveThread->SetFeaturesSaveInfo(mapFeatures, strPath);
    m_pLoadSaveThread->start(QThread::InheritPriority);
}

void QFeaturesWidget::LoadCamFeatures()
{
    if (!m_pLoadSaveThread)
        return;
    {
        QCameraRef camera = LookUpCamera(m_lCameraID);
        if (!camera)
            return;
    }
    if (m_pLoadSaveThread->isRunning()) {
        QFunction::ShowMessage(MessageParent(), QWidget::tr("Thread is running."), QString(), QString(), 1);
        return;
    }
    const QString strPath =
        QFileDialog::getOpenFileName(this, QWidget::tr("Load Attribute"), QString(), QStringLiteral("XML (*.xml)"));
    // The dialog ran its own event loop: the camera may be gone by now.
    if (strPath.isEmpty() || !m_pLoadSaveThread || m_pLoadSaveThread->isRunning() || !LookUpCamera(m_lCameraID))
        return;
    m_pLoadSaveThread->SetCameraID(m_lCameraID);
    m_pLoadSaveThread->SetFeaturesLoadInfo(strPath);
    m_pLoadSaveThread->start(QThread::InheritPriority);
}

void QFeaturesWidget::OnFeaturesSaveRst(bool bRst, QString strFileUrl)
{
    Q_UNUSED(strFileUrl);
    QFunction* pFunction = QFunction::Instance();
    if (!pFunction || bRst)
        return;
    const QString strText = QWidget::tr("Saving attributes failed.");
    pFunction->InsertMessageLog(MESSAGE_LOG_LEVEL_CRITICAL, QString::fromLatin1(kLogSource), strText);
    QFunction::ShowMessage(MessageParent(), strText, QString(), QString(), 1);
}

void QFeaturesWidget::OnFeaturesLoadRst(bool bRst)
{
    QFunction* pFunction = QFunction::Instance();
    if (!pFunction)
        return;
    if (bRst) {
        const QString strText = QWidget::tr("Loading attributes completed.");
        pFunction->InsertMessageLog(MESSAGE_LOG_LEVEL_MESSAGE, QString::fromLatin1(kLogSource), strText);
        QFunction::ShowMessage(MessageParent(), strText, QString(), QString::fromLatin1(kLogSource), 0);
    } else {
        const QString strText = QWidget::tr("Loading attributes failed.");
        const QString strDetails = m_pLoadSaveThread ? m_pLoadSaveThread->GetLoadFailureDetails() : QString();
        pFunction->InsertMessageLog(MESSAGE_LOG_LEVEL_CRITICAL, QString::fromLatin1(kLogSource),
                                    strDetails.isEmpty() ? strText
                                                         : strText + QLatin1Char(' ') +
                                                               QString(strDetails).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        QFunction::ShowMessage(MessageParent(), strText, strDetails, QString(), 1);
    }
    OnBtnRefresh();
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
    return QFeatureDescription::DocText(m_model, pElement, GetFeatureValueInfo(pElement));
}

QString QFeaturesWidget::GetFeatureValueInfo(QDomElement* pElement)
{
    QString strText = QFeatureDescription::ValueInfoStart();
    if (!pElement)
        return strText;
    QCameraRef camera = LookUpCamera(m_lCameraID);
    if (!camera)
        return strText;
    const QString strName = GetFeatureName(pElement);
    const QByteArray name = strName.toUtf8();
    const QString strTag = pElement->tagName();
    // Applying a reader record: its range, read on the reader thread.
    const bool bRecord = m_bApplyingRecord && strName == m_strRecordName;
    if (!bRecord && m_bApplyingRecord)
        camera.Reset(); // another feature's range is not known here: none shown
    if (strTag == QLatin1String("Integer")) {
        long long nValue = 0, nMax = 0, nMin = 0;
        if (bRecord) {
            if (!m_recordValue.bRangeRead)
                return strText;
            nValue = m_recordValue.nIntValue;
            nMax = m_recordValue.nIntMax;
            nMin = m_recordValue.nIntMin;
        } else if (!camera || !camera->GetIntegerNodePropertyValue(name.constData(), &nValue, &nMax, &nMin)) {
            return strText;
        }
        static const QStringList noRange = {QStringLiteral("GevPersistentIPAddress"),
                                            QStringLiteral("GevPersistentSubnetMask"),
                                            QStringLiteral("GevPersistentDefaultGateway"), QStringLiteral("GevSCDA"),
                                            QStringLiteral("GevSCSP")};
        if (!noRange.contains(strName)) {
            if (nMin == LLONG_MIN && nMax == LLONG_MAX)
                nMin = nMax = nValue;
            strText += QFeatureDescription::IntegerRange(nMin, nMax);
        }
        const QString strPInc = pElement->firstChildElement(QStringLiteral("pInc")).text();
        qint64 nInc = 0;
        if (!strPInc.isEmpty() && GetIntegerInc(strPInc, nInc))
            strText += QFeatureDescription::IntegerInc(nInc);
    } else if (strTag == QLatin1String("Float")) {
        float fValue = 0, fMax = 0, fMin = 0;
        if (bRecord) {
            if (!m_recordValue.bRangeRead)
                return strText;
            fMax = m_recordValue.fFloatMax;
            fMin = m_recordValue.fFloatMin;
        } else if (!camera || !camera->GetFloatNodePropertyValue(name.constData(), &fValue, &fMax, &fMin)) {
            return strText;
        }
        strText += QFeatureDescription::FloatRange(fMin, fMax);
    } else if (strTag == QLatin1String("Enumeration")) {
        for (QDomElement entry = pElement->firstChildElement(QStringLiteral("EnumEntry")); !entry.isNull();
             entry = entry.nextSiblingElement(QStringLiteral("EnumEntry"))) {
            const QDomElement implemented = entry.firstChildElement(QStringLiteral("pIsImplemented"));
            if (!implemented.isNull() && !IsFeatureImplemented(implemented.text()))
                continue;
            const QDomElement available = entry.firstChildElement(QStringLiteral("pIsAvailable"));
            if (!available.isNull() && !IsFeatureAvailable(available.text()))
                continue;
            strText += QFeatureDescription::EnumEntry(entry);
        }
    }
    return strText;
}
