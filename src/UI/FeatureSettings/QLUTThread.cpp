/*
 * A run of this thread does one job: it reads the camera's table into one plot height per column,
 * or writes a prepared list of entries to the camera. The caller sets the job type, and for an
 * apply the list too, before start(); signals and the failure count tell the outcome. One vector
 * under a mutex carries the data both ways: plot points after a read, (index, value) pairs for a
 * write. The static functions convert between table entries and plot columns without touching the
 * camera.
 */
#include "QLUTThread.h"

#include "FeatureSettingsHelpers.h"
#include "QClassfiedFeatureManager.h"

#include <QMutexLocker>

#include <cmath>

namespace {

QClassfiedFeatureManager* Manager()
{
    return QClassfiedFeatureManager::Instance();
}

} // namespace

QLUTThread::QLUTThread()
    : QThread(nullptr)
{
}

QLUTThread::~QLUTThread()
{
    // run() has no event loop, so it is wait() that holds the destructor until a running job
    // returns; a QThread must not be destroyed while it runs.
    quit();
    wait();
}

void QLUTThread::SetThreadType(int nType)
{
    m_nType.store(nType);
}

void QLUTThread::SetPointerVector(QVector<QPoint> points)
{
    QMutexLocker lock(&m_pointsLock);
    m_points = points;
}

void QLUTThread::GetPointerVector(QVector<QPoint>& points)
{
    QMutexLocker lock(&m_pointsLock);
    points = m_points;
}

void QLUTThread::ExitThread()
{
    // Clears the busy flag and no more; the thread itself ends when run() returns.
    m_bBusy.store(false);
}

bool QLUTThread::IsLutSupport()
{
    QClassfiedFeatureManager* p = Manager();
    return p && p->IsFeatureSupport(QStringLiteral("LUTEnable"));
}

bool QLUTThread::IsLutLocked()
{
    QClassfiedFeatureManager* p = Manager();
    return p && p->IsFeatureLocked(QStringLiteral("LUTEnable"));
}

bool QLUTThread::IsLutEnabled()
{
    QClassfiedFeatureManager* p = Manager();
    int n = 0;
    return p && p->GetBooleanNodePropertyValue("LUTEnable", &n) && n == 1;
}

bool QLUTThread::GetLutSelector(int& n)
{
    QClassfiedFeatureManager* p = Manager();
    return p && p->GetEnumerationNodePropertyValue("LUTSelector", &n);
}

bool QLUTThread::GetLutIndex(long long& v, long long& mx, long long& mn)
{
    QClassfiedFeatureManager* p = Manager();
    return p && p->GetIntegerNodePropertyValue("LUTIndex", &v, &mx, &mn);
}

bool QLUTThread::GetLutValue(long long& v, long long& mx, long long& mn)
{
    QClassfiedFeatureManager* p = Manager();
    return p && p->GetIntegerNodePropertyValue("LUTValue", &v, &mx, &mn);
}

bool QLUTThread::SetLutIndex(long long n)
{
    QClassfiedFeatureManager* p = Manager();
    return p && p->SetIntegerNodePropertyValue("LUTIndex", n);
}

bool QLUTThread::SetLutValue(long long n)
{
    QClassfiedFeatureManager* p = Manager();
    return p && p->SetIntegerNodePropertyValue("LUTValue", n);
}

QVector<int> QLUTThread::ColumnEntries(int nIndexMax)
{
    QVector<int> entries;
    if (nIndexMax < 1)
        return entries;
    entries.reserve(kColumns);
    // With M = 1023, column 1 gets (1023 + 319) / 320 = 4: entry 3 still falls on column 0 (960 /
    // 1023), entry 4 on column 1 (1280 / 1023). With M = 255 it gets (510 + 319) / 638 = 1.
    if (nIndexMax >= kColumns) {
        // The first entry whose column, trunc(i x 320 / M), is c.
        for (int c = 0; c < kColumns; ++c)
            entries.append(int((static_cast<long long>(c) * nIndexMax + kColumns - 1) / kColumns));
    } else {
        // A short table: every column still gets an entry, the nearest.
        for (int c = 0; c < kColumns; ++c)
            entries.append(int((static_cast<long long>(c) * nIndexMax * 2 + (kColumns - 1)) / (2 * (kColumns - 1))));
    }
    return entries;
}

int QLUTThread::ValueToPlot(long long nValue, int nValueMax)
{
    if (nValueMax < 1)
        return 0;
    // Truncates, while PlotToValue rounds: with V = 4095 the value 2048 becomes height 160 and
    // comes back as 2048, but the value 1 becomes 0 and stays 0.
    const long long y = nValue * kColumns / nValueMax;
    return int(qBound(0LL, y, static_cast<long long>(kColumns)));
}

long long QLUTThread::PlotToValue(int nPlotY, int nValueMax)
{
    if (nValueMax < 1)
        return 0;
    const long long y = qBound(0, nPlotY, kColumns);
    return qMin(static_cast<long long>(nValueMax), (y * nValueMax + kColumns / 2) / kColumns);
}

QVector<QPoint> QLUTThread::BuildWriteList(const QVector<QPoint>& curve, int nIndexMax, int nValueMax)
{
    QVector<QPoint> list;
    if (curve.size() != kColumns || nIndexMax < 1)
        return list;
    list.reserve(nIndexMax + 1);
    for (int i = 0; i <= nIndexMax; ++i) {
        int k = 0;
        if (nIndexMax >= kColumns)
            k = int(static_cast<long long>(i) * kColumns / nIndexMax);
        else
            k = int((static_cast<long long>(i) * (kColumns - 1) * 2 + nIndexMax) / (2 * nIndexMax));
        // In a long table the last entry lands one past the curve: i = M gives k = 320, brought
        // back to 319.
        k = qBound(0, k, kColumns - 1);
        list.append(QPoint(i, int(PlotToValue(curve[k].y(), nValueMax))));
    }
    return list;
}

bool QLUTThread::ReportAndRead()
{
    // Locked (during acquisition) the switch greys but still shows the
    // camera's value.
    if (!IsLutSupport())
        emit SigEnabledGroup(false, false);
    else
        emit SigEnabledGroup(!IsLutLocked(), IsLutEnabled());

    long long nIndex = 0, nIndexMax = 0, mn = 0, v = 0, nValueMax = 0;
    // Without both maxima the job ends here: the shared vector keeps its old points and
    // SigUpdateLUTInfo is not sent.
    if (!GetLutIndex(nIndex, nIndexMax, mn) || !GetLutValue(v, nValueMax, mn))
        return false;
    const int M = FeatureSettings::ClampToInt(nIndexMax);
    const int V = FeatureSettings::ClampToInt(nValueMax);
    m_fxScale = M != 0 ? 320.0f / float(M) : 0.0f;
    m_fyScale = V != 0 ? 320.0f / float(V) : 0.0f;
    QVector<QPoint> points;
    const QVector<int> entries = ColumnEntries(M);
    QClassfiedFeatureManager* p = Manager();
    bool bAll = true;
    for (int c = 0; c < entries.size() && p; ++c) {
        long long nValue = 0, nMax = 0, nMin = 0;
        bool bOk = false;
        {
            // LUTValue belongs to the entry LUTIndex points at, so one lock spans both calls; it
            // is taken anew for each entry.
            QClassfiedFeatureManager::TransactionLock lock(p);
            bOk = SetLutIndex(entries[c]) && GetLutValue(nValue, nMax, nMin);
        }
        if (!bOk) {
            // An entry that cannot be read shows as 0 and fails the job.
            bAll = false;
            nValue = 0;
        }
        points.append(QPoint(c, ValueToPlot(nValue, V)));
    }
    if (p) {
        // Reading moved LUTIndex; put it back where it was.
        QClassfiedFeatureManager::TransactionLock lock(p);
        SetLutIndex(nIndex);
    }
    // Stored before the signal, because the receiver fetches the curve with GetPointerVector().
    SetPointerVector(points);
    emit SigUpdateLUTInfo(M, V, m_fxScale, m_fyScale);
    return bAll && points.size() == kColumns;
}

void QLUTThread::WritePoints()
{
    QVector<QPoint> points;
    GetPointerVector(points);
    QClassfiedFeatureManager* p = Manager();
    int nFailures = 0;
    for (int j = 0; j < points.size(); ++j) {
        bool bOk = false;
        if (p) {
            QClassfiedFeatureManager::TransactionLock lock(p);
            // The position in the list is the table index and x is not read, so the list must
            // start at entry 0 without gaps, as BuildWriteList() makes it.
            bOk = SetLutIndex(j) && SetLutValue(points[j].y());
        }
        if (!bOk)
            ++nFailures;
    }
    m_nFailures.store(nFailures);
}

void QLUTThread::run()
{
    if (m_bBusy.exchange(true))
        return;
    m_nFailures.store(0);
    m_bCompleted.store(false);
    switch (m_nType.load()) {
    case JobApply:
        WritePoints();
        // Completed means that the list was gone through, even if entries failed; m_nFailures
        // tells those. Both are set before the signal, whose receiver reads them.
        m_bCompleted.store(true);
        emit SigSetToCameraFinished();
        break;
    case JobRefresh:
        m_bCompleted.store(ReportAndRead());
        break;
    case JobLoad:
        m_bCompleted.store(ReportAndRead());
        emit SigLoadFromCameraFinished();
        break;
    default:
        break;
    }
    ExitThread();
}
