// The SDK handle of one camera, owned: destroyed when replaced, reset or
// when the owner goes. Closing the device stays the caller's step (the
// camera object must unregister its exception callback first); destroying
// the handle closes a device still open on it.
#ifndef QCAMERASDKHANDLE_H
#define QCAMERASDKHANDLE_H

#include "ZiDovuzoRidavaz.h"

#include <atomic>

class QCameraSdkHandle
{
public:
    QCameraSdkHandle() = default;
    ~QCameraSdkHandle() { Destroy(); }
    QCameraSdkHandle(const QCameraSdkHandle&) = delete;
    QCameraSdkHandle& operator=(const QCameraSdkHandle&) = delete;

    // Destroys the current handle, then makes one for the device record;
    // bQuiet makes it without the SDK's log (a probe made on every scan).
    // pResult, when given, receives the SDK's result (JA_E_HANDLE for a
    // success that gave no handle).
    bool Create(const JA_CC_DEVICE_INFO& stInfo, bool bQuiet = false, int* pResult = nullptr)
    {
        Destroy();
        void* pHandle = nullptr;
        int nResult =
            bQuiet ? JA_CC_CreateHandleWithoutLog(&pHandle, &stInfo) : JA_CC_CreateHandle(&pHandle, &stInfo);
        if (nResult == JA_OK && !pHandle)
            nResult = JA_E_HANDLE;
        if (pResult)
            *pResult = nResult;
        if (nResult != JA_OK)
            return false;
        m_pHandle = pHandle;
        return true;
    }
    // The SDK's result of destroying the handle; JA_OK when there was none.
    int Destroy()
    {
        void* pHandle = m_pHandle.exchange(nullptr);
        return pHandle ? JA_CC_DestroyHandle(pHandle) : JA_OK;
    }
    // Other threads may ask for the handle while one thread creates or
    // destroys it (a camera opens and closes off the GUI thread); the SDK
    // refuses a handle that is gone.
    void* Get() const { return m_pHandle.load(); }
    explicit operator bool() const { return m_pHandle.load() != nullptr; }

private:
    std::atomic<void*> m_pHandle{nullptr};
};

#endif
