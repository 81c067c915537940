/*
 * Creates the one manager on first request and shares it until release; a request after that makes
 * a fresh one.
 */
#include "QClassfiedFeatureManager.h"

#include <new>

QClassfiedFeatureManager* QClassfiedFeatureManager::ms_pInstance = nullptr;

QClassfiedFeatureManager* QClassfiedFeatureManager::Instance()
{
    if (!ms_pInstance)
        ms_pInstance = new (std::nothrow) QClassfiedFeatureManager();
    return ms_pInstance;
}

void QClassfiedFeatureManager::ReleaseInstance()
{
    delete ms_pInstance;
    ms_pInstance = nullptr;
}
