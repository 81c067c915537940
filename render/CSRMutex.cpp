/*
 * Wraps a recursive pthread mutex, so a thread that already holds it may lock again and must
 * unlock once per lock.
 */
#include "internal/CSRMutex.h"

CSRMutex::CSRMutex()
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_mutex, &attr);
    pthread_mutexattr_destroy(&attr);
}

CSRMutex::~CSRMutex()
{
    pthread_mutex_destroy(&m_mutex);
}

void CSRMutex::Lock()
{
    pthread_mutex_lock(&m_mutex);
}

void CSRMutex::UnLock()
{
    pthread_mutex_unlock(&m_mutex);
}
