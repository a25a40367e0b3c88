// Per-thread maps from platform handles (HWND, HDC, HGDIOBJ, HMENU,
// HIMAGELIST) to the framework objects that wrap them.
//
// Every wrapper class that can be reached from a bare handle (CWnd, CDC,
// CGdiObject, CMenu, CImageList) describes itself once with a static
// AFX_HANDLEMAP_CLASS and reaches its map of the current thread through
// AfxGetHandleMap. Each thread owns its own maps:
//   - the permanent map holds the objects the program attached (creation,
//     Attach, SubclassWindow); the program owns those objects;
//   - the temporary map holds wrappers FromHandle made up for handles with no
//     permanent object; the map owns them and deletes them when the thread is
//     idle (AfxDeleteTempMaps, called by CWinThread::OnIdle) or ends.
// A handle looked up on another thread than the one that attached it is
// therefore answered with a temporary wrapper there: objects are not shared
// between threads through the maps.
#pragma once

#include "framework/platform.h"

class CObject;

// Description of one wrapper class for the maps. Both functions are plain
// functions so that the map never needs the class definition.
struct AFX_HANDLEMAP_CLASS
{
    // Builds a new temporary wrapper around h (the wrapper does not own h).
    CObject* (*pfnNewTemp)(HANDLE h);
    // Clears the handle members of a temporary wrapper (so its destructor
    // leaves the platform object alone) and deletes it.
    void (*pfnDeleteTemp)(CObject* pObject);
};

class CHandleMap
{
public:
    explicit CHandleMap(const AFX_HANDLEMAP_CLASS* pClass);
    ~CHandleMap();
    CHandleMap(const CHandleMap&) = delete;
    CHandleMap& operator=(const CHandleMap&) = delete;

    // The permanent object of h, else the temporary one, else a new temporary
    // wrapper (kept until DeleteTemp). nullptr for a nullptr handle.
    CObject* FromHandle(HANDLE h);
    CObject* LookupPermanent(HANDLE h) const;
    CObject* LookupTemporary(HANDLE h) const;

    // Records pObject as the permanent object of h. A temporary wrapper of h
    // stays valid until the temporaries are deleted.
    void SetPermanent(HANDLE h, CObject* pObject);
    // Forgets the permanent object of h.
    void RemoveHandle(HANDLE h);
    // Deletes every temporary wrapper of this map.
    void DeleteTemp();

    INT_PTR GetPermanentCount() const;
    INT_PTR GetTemporaryCount() const;

    const AFX_HANDLEMAP_CLASS* GetClass() const { return m_pClass; }

private:
    struct Impl;
    const AFX_HANDLEMAP_CLASS* m_pClass;
    Impl* m_pImpl;
};

// The current thread's map for a wrapper class; with bCreate FALSE, nullptr when
// the thread has not used that class yet.
CHandleMap* AFXAPI AfxGetHandleMap(const AFX_HANDLEMAP_CLASS* pClass, BOOL bCreate = TRUE);

// Deletes the temporary wrappers of every map of the current thread, unless
// they are locked (AfxLockTempMaps). Called at idle time.
void AFXAPI AfxDeleteTempMaps();

// A code path that hands temporary objects across a point where idle
// processing may run (a nested modal loop) can keep them alive meanwhile.
void AFXAPI AfxLockTempMaps();
BOOL AFXAPI AfxUnlockTempMaps(BOOL bDeleteTemps = TRUE);

// Releases the maps of the current thread (temporaries deleted, permanent
// objects left to their owners). Run automatically when a thread ends.
void AFXAPI AfxTermThreadHandleMaps();
