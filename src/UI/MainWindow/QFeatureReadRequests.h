// Re-read requests made while the Feature dock's reader thread runs a pass:
// merged into one request that starts right after the pass. A full read
// absorbs everything; otherwise the names add up, each once, in the order
// first asked.
#ifndef QFEATUREREADREQUESTS_H
#define QFEATUREREADREQUESTS_H

#include <QList>
#include <QString>

class QFeatureReadRequests
{
public:
    void AddAll();
    void AddNames(const QList<QString>& listNames);
    // The merged request, taken and forgotten; false when none is waiting.
    bool Take(bool& bAll, QList<QString>& listNames);
    void Clear();
    bool IsPending() const { return m_bPending; }

private:
    bool m_bPending = false;
    bool m_bAll = false;
    QList<QString> m_listNames;
};

#endif
