// CloneThroughArchive: the deep copy of a serializable object. The object is
// written with its run-time class into a memory file and a new object of that
// class is read back from it. Screen tips, key tips and command-tree nodes
// copy themselves this way.
#pragma once

#include "framework/framework.h"

// A new object of the same run-time class with the same stored state, or
// nullptr when the class cannot be created or any step raises (the partly
// read object is deleted, the exception is not passed on).
CObject* CloneThroughArchive(const CObject& object);

template <class T>
T* CloneThroughArchiveAs(const T& object)
{
    CObject* pCopy = CloneThroughArchive(object);
    T* pTyped = dynamic_cast<T*>(pCopy);
    if (pTyped == nullptr)
        delete pCopy;
    return pTyped;
}
