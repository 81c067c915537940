#include "QFeatureReaderPass.h"

#include "QLoadingDlg.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QRect>

#include <algorithm>
#include <new>

QFeatureReaderPass::QFeatureReaderPass(QWidget* pOwner, std::function<Scope()> fnScope)
    : QObject(pOwner)
    , m_pOwner(pOwner)
    , m_fnScope(std::move(fnScope))
    , m_pReader(new QGetFeaturesThread())
{
    connect(m_pReader.get(), &QGetFeaturesThread::SigThreadStart, this, &QFeatureReaderPass::PassStarted);
    // The end waits behind the pass's records.
    connect(m_pReader.get(), &QGetFeaturesThread::SigThreadEnd, this,
            [this]() { Queue(Record{Record::END, QString(), QVariant(), false, QVariantMap()}); });
    connect(m_pReader.get(), &QGetFeaturesThread::SigFeatureNodes, this,
            [this](QVariantMap values) { Queue(Record{Record::NODES, QString(), QVariant(), false, values}); });
    connect(m_pReader.get(), &QGetFeaturesThread::SigUpdataFeature, this,
            [this](QString strName, QVariant dataVar, bool bFavorites) {
                Queue(Record{Record::VALUE, strName, dataVar, bFavorites, QVariantMap()});
            });
    m_sliceTimer.setSingleShot(true);
    m_sliceTimer.setInterval(0);
    connect(&m_sliceTimer, &QTimer::timeout, this, &QFeatureReaderPass::HandSlice);
}

void QFeatureReaderPass::SetRecordSinks(NodesSink fnNodes, RecordSink fnRecord)
{
    m_fnNodes = std::move(fnNodes);
    m_fnRecord = std::move(fnRecord);
}

void QFeatureReaderPass::Queue(Record record)
{
    m_records.push_back(std::move(record));
    if (!m_bHanding && !m_sliceTimer.isActive())
        m_sliceTimer.start();
}

void QFeatureReaderPass::HandSlice()
{
    // A sink may run an event loop of its own (a message box): the records
    // stay in order, handed on by the outer call.
    if (m_bHanding)
        return;
    m_bHanding = true;
    const QPointer<QFeatureReaderPass> self(this);
    QElapsedTimer elapsed;
    elapsed.start();
    while (!m_records.empty()) {
        if (elapsed.hasExpired(kSliceMs)) {
            // The window answers, repaints and runs its timers; the user's
            // input waits for the end of the pass, as behind the loading
            // dialog, rather than being refused by it.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (!self)
                return;
            elapsed.restart();
            continue;
        }
        Record record = std::move(m_records.front());
        m_records.pop_front();
        if (record.eKind == Record::NODES) {
            if (m_fnNodes)
                m_fnNodes(record.nodeValues);
        } else if (record.eKind == Record::VALUE) {
            if (m_fnRecord)
                m_fnRecord(record.strName, record.dataVar, record.bFavorites);
        } else {
            // The end may start the next pass, whose loading dialog runs its
            // own loop: its records are handed on from there.
            m_bHanding = false;
            PassEnded();
            if (!m_records.empty())
                m_sliceTimer.start();
            return;
        }
    }
    m_bHanding = false;
}

void QFeatureReaderPass::DropRecords()
{
    m_sliceTimer.stop();
    m_records.clear();
}

QFeatureReaderPass::~QFeatureReaderPass()
{
    Shutdown();
}

void QFeatureReaderPass::Shutdown()
{
    // The reader is joined before anything it reports to goes away.
    disconnect(m_pReader.get(), nullptr, nullptr, nullptr);
    m_pReader->wait();
    DropRecords();
    if (m_pLoadingDlg) {
        m_pLoadingDlg->close();
        delete m_pLoadingDlg.data();
    }
}

void QFeatureReaderPass::Request(_FEATURES_UPDATE_TYPE_ eType, const QList<QString>& listNames)
{
    if (m_bBusy) {
        if (eType == FEATURES_UPDATE_ALL)
            m_pending.AddAll();
        else
            m_pending.AddNames(listNames);
        return;
    }
    StartPass(eType, listNames, m_fnScope ? m_fnScope() : Scope());
}

void QFeatureReaderPass::StartPass(_FEATURES_UPDATE_TYPE_ eType, const QList<QString>& listNames,
                                   const Scope& scope)
{
    m_pReader->SetThreadInfo(scope.lCameraID, scope.mapTags, eType, scope.listTree, scope.listFavorites,
                           eType == FEATURES_UPDATE_INVALIDATED ? listNames : QList<QString>(),
                           eType == FEATURES_UPDATE_TLPARAMSLOCKED ? listNames : QList<QString>());
    m_pReader->SetNodesToRead(scope.mapNodesToRead);
    m_bBusy = true;
    m_pReader->start(QThread::InheritPriority);
}

bool QFeatureReaderPass::WaitForPass()
{
    if (!m_bBusy)
        return false;
    m_pReader->wait();
    return true;
}

bool QFeatureReaderPass::Abandon()
{
    if (!m_bBusy)
        return false;
    m_bAbandoned = true;
    m_pReader->RequestStop();
    // Its records not yet handed on go; its end stays to be handled.
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [](const Record& record) { return record.eKind != Record::END; }),
                    m_records.end());
    CloseLoadingDialog();
    return true;
}

void QFeatureReaderPass::CloseLoadingDialog()
{
    if (!m_pLoadingDlg)
        return;
    QLoadingDlg* pDlg = m_pLoadingDlg.data();
    m_pLoadingDlg = nullptr;
    pDlg->close();
    pDlg->deleteLater();
}

void QFeatureReaderPass::PassStarted()
{
    if (m_pLoadingDlg) {
        delete m_pLoadingDlg.data();
        m_pLoadingDlg = nullptr;
    }
    if (!m_bBusy || m_bAbandoned)
        return; // the pass already ended and was handled, or was let go
    QLoadingDlg* pDlg = new (std::nothrow) QLoadingDlg(m_pOwner);
    if (!pDlg)
        return;
    m_pLoadingDlg = pDlg;
    pDlg->setGeometry(QRect(QPoint(4000, 4000), QPoint(4000, 4000)));
    // Application-modal: no user input reaches the program until the pass
    // ends, while its records keep arriving in this nested loop.
    pDlg->exec();
}

void QFeatureReaderPass::PassEnded()
{
    CloseLoadingDialog();
    if (!m_bBusy)
        return;
    // run() emitted its end as its last act; let it return so the thread
    // can be started again.
    m_pReader->wait();
    m_bBusy = false;
    m_bAbandoned = false;
    bool bAll = false;
    QList<QString> listNames;
    if (m_pending.Take(bAll, listNames)) {
        const _FEATURES_UPDATE_TYPE_ eType = bAll ? FEATURES_UPDATE_ALL : FEATURES_UPDATE_INVALIDATED;
        // The camera may have gone while the pass ran.
        const Scope scope = m_fnScope ? m_fnScope() : Scope();
        if (scope.lCameraID >= 0)
            StartPass(eType, listNames, scope);
    }
}
