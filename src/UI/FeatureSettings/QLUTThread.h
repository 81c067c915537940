// Moves a camera's look-up table between the camera and the 320-point curve
// of the "Lookup Table" page, off the GUI thread: load and refresh read the
// table (one entry per plot column), apply writes a list of entries.
#ifndef QLUTTHREAD_H
#define QLUTTHREAD_H

#include <QMutex>
#include <QPoint>
#include <QThread>
#include <QVector>

#include <atomic>

class QLUTThread : public QThread
{
    Q_OBJECT

public:
    enum { JobLoad = 0, JobApply = 1, JobRefresh = 2 };
    static constexpr int kColumns = 320;

    QLUTThread();
    ~QLUTThread() override;

    void SetThreadType(int nType);
    void SetPointerVector(QVector<QPoint> points);
    void GetPointerVector(QVector<QPoint>& points);
    void ExitThread();
    // Whether the last job read (load, refresh) or wrote (apply) everything
    // it was asked to; the number of entries that failed.
    bool LastJobSucceeded() const { return m_nFailures.load() == 0 && m_bCompleted.load(); }
    int LastJobFailures() const { return m_nFailures.load(); }

    bool IsLutSupport();
    bool IsLutLocked();
    bool IsLutEnabled();
    bool GetLutSelector(int& nValue);
    bool GetLutIndex(long long& nValue, long long& nMax, long long& nMin);
    bool GetLutValue(long long& nValue, long long& nMax, long long& nMin);
    bool SetLutIndex(long long nValue);
    bool SetLutValue(long long nValue);

    // The table entry each plot column shows, for a table of entries 0..M:
    // with M of 320 or more the first entry that falls on the column; below
    // that entry round(c x M / 319). Empty for M below 1.
    static QVector<int> ColumnEntries(int nIndexMax);
    // A LUT value as a plot height 0..320, and back (full scale is V).
    static int ValueToPlot(long long nValue, int nValueMax);
    static long long PlotToValue(int nPlotY, int nValueMax);
    // The (index, value) pairs that write a 320-point curve into every entry
    // 0..M. Empty unless the curve has exactly 320 points and M is at least 1.
    static QVector<QPoint> BuildWriteList(const QVector<QPoint>& curve, int nIndexMax, int nValueMax);

signals:
    void SigEnabledGroup(bool bEnabled, bool bCheck);
    void SigUpdateLUTInfo(int nIndexMax, int nValueMax, float fxRate, float fyRate);
    void SigLoadFromCameraFinished();
    void SigSetToCameraFinished();

protected:
    void run() override;

private:
    bool ReportAndRead();
    void WritePoints();

    std::atomic<bool> m_bBusy{false};
    std::atomic<int> m_nType{0};
    QMutex m_pointsLock;
    QVector<QPoint> m_points;
    float m_fxScale = 0.0f;
    float m_fyScale = 0.0f;
    std::atomic<int> m_nFailures{0};
    std::atomic<bool> m_bCompleted{false};
};

#endif
