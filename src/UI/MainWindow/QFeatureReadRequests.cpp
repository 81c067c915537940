/*
 * Merges waiting read requests: once a full read is noted, names are ignored until Take or Clear
 * resets the state.
 */
#include "QFeatureReadRequests.h"

void QFeatureReadRequests::AddAll()
{
    m_bPending = true;
    m_bAll = true;
    m_listNames.clear();
}

void QFeatureReadRequests::AddNames(const QList<QString>& listNames)
{
    // Set before the names are looked at, so even an empty list leaves a request waiting.
    m_bPending = true;
    if (m_bAll)
        return;
    for (const QString& strName : listNames)
        if (!m_listNames.contains(strName))
            m_listNames.append(strName);
}

bool QFeatureReadRequests::Take(bool& bAll, QList<QString>& listNames)
{
    if (!m_bPending)
        return false;
    bAll = m_bAll;
    listNames = m_listNames;
    Clear();
    return true;
}

void QFeatureReadRequests::Clear()
{
    m_bPending = false;
    m_bAll = false;
    m_listNames.clear();
}
