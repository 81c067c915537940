// Stand-in feature manager: remembers the bound camera id.
#ifndef QCLASSFIEDFEATUREMANAGER_H
#define QCLASSFIEDFEATUREMANAGER_H

class QClassfiedFeatureManager
{
public:
    // Returns null when the allocation fails, so callers test the result.
    static QClassfiedFeatureManager* Instance();
    static void ReleaseInstance();
    void SetCameraID(long lCameraID) { m_lCameraID = lCameraID; }
    long GetCameraID() const { return m_lCameraID; }

private:
    QClassfiedFeatureManager() = default;
    static QClassfiedFeatureManager* ms_pInstance;
    // Stays -1 until a camera is bound; a manager created after a release starts at -1 again.
    long m_lCameraID = -1;
};

#endif
