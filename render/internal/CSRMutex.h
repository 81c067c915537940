#ifndef CSRMUTEX_H
#define CSRMUTEX_H

#include <pthread.h>

// Recursive pthread mutex: a draw callback running inside a locked call may
// come back into the library on the same thread.
class CSRMutex
{
public:
    CSRMutex();
    ~CSRMutex();
    CSRMutex(const CSRMutex&) = delete;
    CSRMutex& operator=(const CSRMutex&) = delete;

    void Lock();
    void UnLock();

private:
    pthread_mutex_t m_mutex;
};

#endif
