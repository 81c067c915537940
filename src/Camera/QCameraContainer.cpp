/*
 * Keeps the registered cameras in a vector in the order they were added and finds them by walking
 * it from the front. Reference counts carry the ownership: adding takes one for the list, a lookup
 * takes one for its caller, and removal or destruction gives the list's own back. Creating and
 * deleting the registry has a separate lock, so Instance needs none once the pointer is set.
 */
#include "QCameraContainer.h"

#include "QCamera.h"
#include "QCameraRef.h"

#include <new>

std::atomic<QCameraContainer*> QCameraContainer::ms_pCamContainer{nullptr};

namespace {
// Guards creation and destruction of the singleton, not its list.
std::mutex& InstanceLock()
{
    // A function-local static is built on first use, so the lock is ready even for a call made
    // during static initialization.
    static std::mutex lock;
    return lock;
}
} // namespace

QCameraContainer* QCameraContainer::Instance()
{
    QCameraContainer* pContainer = ms_pCamContainer.load();
    if (pContainer)
        return pContainer;
    std::lock_guard<std::mutex> lock(InstanceLock());
    // Read again under the lock, because another thread may have created the registry since the
    // first look.
    pContainer = ms_pCamContainer.load();
    if (!pContainer) {
        pContainer = new (std::nothrow) QCameraContainer();
        ms_pCamContainer.store(pContainer);
    }
    return pContainer;
}

void QCameraContainer::ReleaseInstance()
{
    std::lock_guard<std::mutex> lock(InstanceLock());
    QCameraContainer* pContainer = ms_pCamContainer.exchange(nullptr);
    delete pContainer;
}

QCameraContainer::~QCameraContainer()
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (QCamera* pCamera : m_cameras)
        pCamera->ReleaseRef();
    m_cameras.clear();
}

int QCameraContainer::AddCamera(QCamera* pCamera)
{
    if (!pCamera)
        return 0;
    std::lock_guard<std::mutex> lock(m_lock);
    // Duplicates are not filtered: a camera added twice is listed twice, holds two references and
    // needs two removals.
    pCamera->AddRef();
    m_cameras.push_back(pCamera);
    return 1;
}

QCamera* QCameraContainer::GetCamera(long lCameraID)
{
    if (lCameraID < 0)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_lock);
    for (QCamera* pCamera : m_cameras) {
        if (pCamera->GetCameraID() == lCameraID) {
            pCamera->AddRef();
            return pCamera;
        }
    }
    return nullptr;
}

QCamera* QCameraContainer::GetCameraByIndex(int nIndex)
{
    if (nIndex < 0)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_lock);
    if (static_cast<size_t>(nIndex) >= m_cameras.size())
        return nullptr;
    QCamera* pCamera = m_cameras[static_cast<size_t>(nIndex)];
    pCamera->AddRef();
    return pCamera;
}

QCamera* QCameraContainer::GetCameraByIP(unsigned int nIP)
{
    if (nIP == 0)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_lock);
    for (QCamera* pCamera : m_cameras) {
        if (pCamera->GetIP() == nIP) {
            pCamera->AddRef();
            return pCamera;
        }
    }
    return nullptr;
}

int QCameraContainer::GetTotalCameraNum()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<int>(m_cameras.size());
}

void QCameraContainer::DelCameraByID(long lCameraID)
{
    if (lCameraID < 0)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto it = m_cameras.begin(); it != m_cameras.end(); ++it) {
        if ((*it)->GetCameraID() == lCameraID) {
            QCamera* pCamera = *it;
            // Erasing invalidates the iterator, so the pointer is saved first and the loop is left
            // at once.
            m_cameras.erase(it);
            pCamera->ReleaseRef();
            return;
        }
    }
}

QCameraRef QCameraRef::LookUp(long lCameraID)
{
    QCameraContainer* pRegistry = QCameraContainer::Instance();
    return QCameraRef(pRegistry ? pRegistry->GetCamera(lCameraID) : nullptr);
}
