#pragma once

#include <QObject>
#include <QPointer>

// Release steps of the panels. Every pointer given is null or points to a
// live object when the call starts (the steps run before Qt deletes the
// owner's children), but deleting one orphan may delete another of them
// with it (a layout inside a layout, the actions of a menu). So each object
// is watched before any is deleted, and one that has gone meanwhile is not
// touched again. An object that has a Qt parent belongs to that parent and
// goes with it; one without a parent is deleted. Every pointer is nulled.
template <class... T>
inline void ReleaseOrphans(T*&... objects)
{
    QPointer<QObject> watched[] = {QPointer<QObject>(objects)...};
    for (QPointer<QObject>& object : watched) {
        if (object && !object->parent())
            delete object.data();
    }
    ((objects = nullptr), ...);
}
