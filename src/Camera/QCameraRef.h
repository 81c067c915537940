// Holds one reference on a camera for the span of a scope. Registry lookups
// hand out a camera with a reference already taken; the holder adopts it and
// releases it. A camera is looked up by id through LookUp:
//
//     QCameraRef camera = QCameraRef::LookUp(lId);
//     if (!camera)
//         return;             // the camera is gone
//     camera->OpenCamera();
//
// The lookups by position or address are wrapped at once:
// QCameraRef camera(pRegistry->GetCameraByIndex(i)).
//
// No camera pointer taken from a holder may outlive it.
#ifndef QCAMERAREF_H
#define QCAMERAREF_H

#include "QCamera.h"

class QCameraRef
{
public:
    QCameraRef() = default;
    // Adopts a reference the caller already owns (a lookup's result).
    explicit QCameraRef(QCamera* pCamera) : m_pCamera(pCamera) {}
    ~QCameraRef() { Reset(); }

    QCameraRef(const QCameraRef&) = delete;
    QCameraRef& operator=(const QCameraRef&) = delete;
    QCameraRef(QCameraRef&& other) noexcept : m_pCamera(other.m_pCamera) { other.m_pCamera = nullptr; }
    QCameraRef& operator=(QCameraRef&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_pCamera = other.m_pCamera;
            other.m_pCamera = nullptr;
        }
        return *this;
    }

    // The registered camera with that id, holding the reference the
    // registry took for this caller; empty when the id is negative or not
    // registered (any more), or when there is no registry.
    static QCameraRef LookUp(long lCameraID);

    // Takes a new reference on a camera the caller holds otherwise.
    static QCameraRef AddRefTo(QCamera* pCamera)
    {
        if (pCamera)
            pCamera->AddRef();
        return QCameraRef(pCamera);
    }

    QCamera* Get() const { return m_pCamera; }
    QCamera* operator->() const { return m_pCamera; }
    explicit operator bool() const { return m_pCamera != nullptr; }

    void Reset()
    {
        QCamera* pCamera = m_pCamera;
        m_pCamera = nullptr;
        if (pCamera)
            pCamera->ReleaseRef();
    }

private:
    QCamera* m_pCamera = nullptr;
};

#endif
