// One heap buffer of the camera object, owned: its bytes are freed when it
// is given new ones and when the camera goes. It holds no lock; the camera's
// lock for that buffer guards it.
#ifndef QCAMERABUFFER_H
#define QCAMERABUFFER_H

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

class QCameraBuffer
{
public:
    QCameraBuffer() = default;
    QCameraBuffer(const QCameraBuffer&) = delete;
    QCameraBuffer& operator=(const QCameraBuffer&) = delete;

    // Frees the old bytes, then takes nSize new ones (zeroed when bZero).
    // False, and empty, when memory is short.
    bool Allocate(size_t nSize, bool bZero = true)
    {
        Release();
        m_pData.reset(bZero ? new (std::nothrow) unsigned char[nSize]() : new (std::nothrow) unsigned char[nSize]);
        m_nSize = m_pData ? nSize : 0;
        return m_pData != nullptr;
    }
    void Release()
    {
        m_pData.reset();
        m_nSize = 0;
    }
    void Swap(QCameraBuffer& other)
    {
        m_pData.swap(other.m_pData);
        std::swap(m_nSize, other.m_nSize);
    }
    unsigned char* Data() const { return m_pData.get(); }
    size_t Size() const { return m_nSize; }
    explicit operator bool() const { return m_pData != nullptr; }

private:
    std::unique_ptr<unsigned char[]> m_pData;
    size_t m_nSize = 0;
};

#endif
