// Per-thread handle maps (see handlemap.h).
#include "framework/handlemap.h"

#include <unordered_map>
#include <utility>
#include <vector>

struct CHandleMap::Impl
{
    std::unordered_map<HANDLE, CObject*> permanent;
    std::unordered_map<HANDLE, CObject*> temporary;
};

CHandleMap::CHandleMap(const AFX_HANDLEMAP_CLASS* pClass) : m_pClass(pClass), m_pImpl(new Impl) {}

CHandleMap::~CHandleMap()
{
    DeleteTemp();
    delete m_pImpl;
}

CObject* CHandleMap::LookupPermanent(HANDLE h) const
{
    auto it = m_pImpl->permanent.find(h);
    return it == m_pImpl->permanent.end() ? nullptr : it->second;
}

CObject* CHandleMap::LookupTemporary(HANDLE h) const
{
    auto it = m_pImpl->temporary.find(h);
    return it == m_pImpl->temporary.end() ? nullptr : it->second;
}

CObject* CHandleMap::FromHandle(HANDLE h)
{
    if (h == nullptr)
        return nullptr;
    if (CObject* p = LookupPermanent(h))
        return p;
    if (CObject* p = LookupTemporary(h))
        return p;
    CObject* p = m_pClass->pfnNewTemp(h);
    if (p != nullptr)
        m_pImpl->temporary.emplace(h, p);
    return p;
}

// A temporary wrapper of the same handle is left alone in both cases: a
// caller may still hold it during the current message; it goes at idle.
void CHandleMap::SetPermanent(HANDLE h, CObject* pObject)
{
    if (h == nullptr)
        return;
    m_pImpl->permanent[h] = pObject;
}

void CHandleMap::RemoveHandle(HANDLE h)
{
    if (h == nullptr)
        return;
    m_pImpl->permanent.erase(h);
}

void CHandleMap::DeleteTemp()
{
    // Deleting a wrapper may look up handles again (a destructor asking for
    // its parent): take the set out first so the map stays consistent.
    while (!m_pImpl->temporary.empty())
    {
        std::unordered_map<HANDLE, CObject*> doomed;
        doomed.swap(m_pImpl->temporary);
        for (auto& kv : doomed)
            m_pClass->pfnDeleteTemp(kv.second);
    }
}

INT_PTR CHandleMap::GetPermanentCount() const
{
    return static_cast<INT_PTR>(m_pImpl->permanent.size());
}
INT_PTR CHandleMap::GetTemporaryCount() const
{
    return static_cast<INT_PTR>(m_pImpl->temporary.size());
}

// ---------------------------------------------------------------------------
// Per-thread storage of the maps

namespace {

struct ThreadMaps
{
    std::vector<std::pair<const AFX_HANDLEMAP_CLASS*, CHandleMap*>> maps;
    int nLock = 0;
};

DWORD g_tlsSlot = TLS_OUT_OF_INDEXES;

BOOL CALLBACK AllocSlot(PINIT_ONCE, PVOID, PVOID*)
{
    g_tlsSlot = ::TlsAlloc();
    return TRUE;
}

DWORD TlsSlot()
{
    // Fast path once allocated (an aligned DWORD is read whole).
    DWORD slot = *static_cast<volatile DWORD*>(&g_tlsSlot);
    if (slot != TLS_OUT_OF_INDEXES)
        return slot;
    static INIT_ONCE once = INIT_ONCE_STATIC_INIT;
    ::InitOnceExecuteOnce(&once, AllocSlot, nullptr, nullptr);
    return g_tlsSlot;
}

ThreadMaps* GetThreadMaps(bool bCreate)
{
    DWORD slot = TlsSlot();
    auto* p = static_cast<ThreadMaps*>(::TlsGetValue(slot));
    if (p == nullptr && bCreate)
    {
        p = new ThreadMaps;
        ::TlsSetValue(slot, p);
    }
    return p;
}

void NTAPI HandleMapTlsCallback(PVOID, DWORD dwReason, PVOID)
{
    if (dwReason == DLL_THREAD_DETACH)
        AfxTermThreadHandleMaps();
}

} // namespace

// Thread-exit callback: the maps of every thread are released when it ends,
// including threads the framework did not start.
extern "C" {
__attribute__((section(".CRT$XLF"), used)) PIMAGE_TLS_CALLBACK afxHandleMapTlsCallback = HandleMapTlsCallback;
}

CHandleMap* AFXAPI AfxGetHandleMap(const AFX_HANDLEMAP_CLASS* pClass, BOOL bCreate)
{
    ThreadMaps* pMaps = GetThreadMaps(bCreate != FALSE);
    if (pMaps == nullptr)
        return nullptr;
    for (auto& entry : pMaps->maps)
        if (entry.first == pClass)
            return entry.second;
    if (!bCreate)
        return nullptr;
    CHandleMap* pMap = new CHandleMap(pClass);
    pMaps->maps.emplace_back(pClass, pMap);
    return pMap;
}

void AFXAPI AfxDeleteTempMaps()
{
    ThreadMaps* pMaps = GetThreadMaps(false);
    if (pMaps == nullptr || pMaps->nLock > 0)
        return;
    for (size_t i = 0; i < pMaps->maps.size(); ++i)
        pMaps->maps[i].second->DeleteTemp();
}

void AFXAPI AfxLockTempMaps()
{
    ++GetThreadMaps(true)->nLock;
}

BOOL AFXAPI AfxUnlockTempMaps(BOOL bDeleteTemps)
{
    ThreadMaps* pMaps = GetThreadMaps(true);
    if (pMaps->nLock > 0 && --pMaps->nLock == 0)
    {
        if (bDeleteTemps)
            AfxDeleteTempMaps();
        return TRUE;
    }
    return FALSE;
}

void AFXAPI AfxTermThreadHandleMaps()
{
    ThreadMaps* pMaps = GetThreadMaps(false);
    if (pMaps == nullptr)
        return;
    pMaps->nLock = 0;
    AfxDeleteTempMaps();
    for (auto& entry : pMaps->maps)
        delete entry.second;
    pMaps->maps.clear();
    ::TlsSetValue(TlsSlot(), nullptr);
    delete pMaps;
}
