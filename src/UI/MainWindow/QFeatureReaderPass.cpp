#include "QFeatureReaderPass.h"

#include "QLoadingDlg.h"

#include <QRect>

#include <new>

QFeatureReaderPass::QFeatureReaderPass(QWidget* pOwner, std::function<Scope()> fnScope)
    : QObject(pOwner)
    , m_pOwner(pOwner)
    , m_fnScope(std::move(fnScope))
    , m_pReader(new QGetFeaturesThread())
{
    connect(m_pReader.get(), &QGetFeaturesThread::SigThreadStart, this, &QFeatureReaderPass::PassStarted);
    connect(m_pReader.get(), &QGetFeaturesThread::SigThreadEnd, this, &QFeatureReaderPass::PassEnded);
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
