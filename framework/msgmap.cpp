// Message-map lookup with a process-wide cache (see msgmap.h).
#include "framework/msgmap.h"

#include <unordered_map>

const AFX_MSGMAP_ENTRY* AFXAPI AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode, UINT nID)
{
    for (; lpEntry->nSig != AfxSig_end; ++lpEntry)
    {
        if (lpEntry->nMessage == nMsg && lpEntry->nCode == nCode && nID >= lpEntry->nID && nID <= lpEntry->nLastID)
            return lpEntry;
    }
    return nullptr;
}

namespace {

struct CacheKey
{
    const AFX_MSGMAP* pMap;
    UINT nMsg;
    UINT nCode;
    UINT nID;
    bool operator==(const CacheKey& o) const noexcept
    {
        return pMap == o.pMap && nMsg == o.nMsg && nCode == o.nCode && nID == o.nID;
    }
};

struct CacheKeyHash
{
    size_t operator()(const CacheKey& k) const noexcept
    {
        // FNV-1a over the four words.
        uint32_t h = 2166136261u;
        auto mix = [&h](uint32_t v) {
            for (int i = 0; i < 4; ++i)
            {
                h ^= (v >> (i * 8)) & 0xFF;
                h *= 16777619u;
            }
        };
        mix(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(k.pMap)));
        mix(k.nMsg);
        mix(k.nCode);
        mix(k.nID);
        return h;
    }
};

// Maps are static tables, so a cached answer never goes stale; the cache
// is shared by every thread behind a reader-writer lock.
struct MessageCache
{
    SRWLOCK lock = SRWLOCK_INIT;
    std::unordered_map<CacheKey, const AFX_MSGMAP_ENTRY*, CacheKeyHash> entries;
};

MessageCache& Cache()
{
    static MessageCache cache;
    return cache;
}

const AFX_MSGMAP_ENTRY* WalkChain(const AFX_MSGMAP* pMap, UINT nMsg, UINT nCode, UINT nID)
{
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr)
    {
        if (const AFX_MSGMAP_ENTRY* p = AfxFindMessageEntry(pMap->lpEntries, nMsg, nCode, nID))
            return p;
    }
    return nullptr;
}

const AFX_MSGMAP_ENTRY* WalkRegistered(const AFX_MSGMAP* pMap, UINT nMsg)
{
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr)
    {
        for (const AFX_MSGMAP_ENTRY* p = pMap->lpEntries; p->nSig != AfxSig_end; ++p)
        {
            if (p->nMessage == 0xC000 && p->nCode == 0 && *reinterpret_cast<const UINT*>(p->nSig) == nMsg)
                return p;
        }
    }
    return nullptr;
}

} // namespace

const AFX_MSGMAP_ENTRY* AFXAPI AfxFindMessageMapEntry(const AFX_MSGMAP* pMap, UINT nMsg, UINT nCode, UINT nID)
{
    if (pMap == nullptr)
        return nullptr;
    MessageCache& cache = Cache();
    const CacheKey key{pMap, nMsg, nCode, nID};
    bool registered = nMsg >= 0xC000 && nMsg <= 0xFFFF && nCode == 0 && nID == 0;

    ::AcquireSRWLockShared(&cache.lock);
    auto it = cache.entries.find(key);
    bool found = it != cache.entries.end();
    const AFX_MSGMAP_ENTRY* pEntry = found ? it->second : nullptr;
    ::ReleaseSRWLockShared(&cache.lock);
    if (found)
        return pEntry;

    pEntry = registered ? WalkRegistered(pMap, nMsg) : WalkChain(pMap, nMsg, nCode, nID);
    // A registered message without a handler is not remembered: its
    // variable may be filled in later with this very value.
    if (pEntry != nullptr || !registered)
    {
        ::AcquireSRWLockExclusive(&cache.lock);
        try
        {
            cache.entries.emplace(key, pEntry);
        }
        catch (...)
        {
            // Out of memory: the answer is still right, only not cached.
        }
        ::ReleaseSRWLockExclusive(&cache.lock);
    }
    return pEntry;
}
