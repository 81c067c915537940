#pragma once

#include <QObject>

// Release steps of the panels: an object that has a Qt parent belongs to
// that parent and goes with it (a member pointer may outlive it once the
// parent has destroyed it, so deleting it here could free it twice); one
// without a parent is deleted. Either way the member is nulled.
template <class T>
inline void ReleaseOrphan(T*& pObject)
{
    if (pObject && !pObject->parent())
        delete pObject;
    pObject = nullptr;
}
