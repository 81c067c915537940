// The process-wide list of known cameras, found by id, position or address.
// The registry holds one reference on every registered camera.
//
// Threads: every operation may be called from any thread (the GUI and the
// discovery thread use it at once); one lock guards the list. A lookup takes
// a reference on the camera it returns while it still holds that lock, so a
// concurrent DelCameraByID never destroys a camera a caller is using. The
// caller owns that reference: wrap the result in a QCameraRef. Nothing is
// called back into while the lock is held except the destructor of a
// removed camera, which never uses the registry.
#ifndef QCAMERACONTAINER_H
#define QCAMERACONTAINER_H

#include <atomic>
#include <mutex>
#include <vector>

class QCamera;

class QCameraContainer
{
public:
    // The registry, created empty on the first call; null when it cannot be
    // allocated.
    static QCameraContainer* Instance();
    // Destroys the registry (releasing its reference on every camera); does
    // nothing when there is none. The next Instance() makes a new one.
    static void ReleaseInstance();

    virtual ~QCameraContainer();

    // Appends the camera and takes one reference on it. 0 for null.
    int AddCamera(QCamera* pCamera);
    // Lookups: the camera with one reference taken for the caller, or null.
    QCamera* GetCamera(long lCameraID);
    QCamera* GetCameraByIndex(int nIndex);
    QCamera* GetCameraByIP(unsigned int nIP);
    int GetTotalCameraNum();
    // Removes the first camera with the id and drops the registry's
    // reference on it.
    void DelCameraByID(long lCameraID);

    void SetCurrentCameraID(long lCameraID) { m_lCurrentCameraID.store(lCameraID); }
    long GetCurrentCameraID() const { return m_lCurrentCameraID.load(); }

private:
    QCameraContainer() = default;
    QCameraContainer(const QCameraContainer&) = delete;
    QCameraContainer& operator=(const QCameraContainer&) = delete;

    static std::atomic<QCameraContainer*> ms_pCamContainer;

    std::mutex m_lock;
    std::vector<QCamera*> m_cameras;
    std::atomic<long> m_lCurrentCameraID{-1};
};

#endif
