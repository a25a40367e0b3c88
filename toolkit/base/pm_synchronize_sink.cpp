#include "toolkit/base/pm_synchronize_sink.h"

CExtPmSynchronizeSink::CExtPmSynchronizeSink() : m_dwPmSyncOwnerThreadId(::GetCurrentThreadId()), m_nPmSyncFlags(0) {}

CExtPmSynchronizeSink::~CExtPmSynchronizeSink()
{
    m_arrPmSyncSinks.clear();
}

bool CExtPmSynchronizeSink::PmSyncIsSameSink(const CExtPmSynchronizeSink* pSink) const
{
    return pSink == this;
}

bool CExtPmSynchronizeSink::PmSyncAttachSink(CExtPmSynchronizeSink* pSink, bool bAttach, bool bSyncNow)
{
    if (!bAttach)
    {
        if (pSink == nullptr)
        {
            m_arrPmSyncSinks.clear();
            return true;
        }
        for (auto it = m_arrPmSyncSinks.begin(); it != m_arrPmSyncSinks.end(); ++it)
        {
            if ((*it)->PmSyncIsSameSink(pSink))
            {
                m_arrPmSyncSinks.erase(it);
                return true;
            }
        }
        return false;
    }
    if (pSink == nullptr || PmSyncIsSameSink(pSink))
        return false;
    bool bListed = false;
    for (CExtPmSynchronizeSink* pListed : m_arrPmSyncSinks)
        bListed = bListed || pListed->PmSyncIsSameSink(pSink);
    if (!bListed)
        m_arrPmSyncSinks.push_back(pSink);
    if (bSyncNow)
    {
        if (IStream* pStream = PmSyncCreateStream())
        {
            pSink->PmSyncApplyStream(pStream);
            pStream->Release();
        }
    }
    return true;
}

IStream* CExtPmSynchronizeSink::PmSyncCreateStream(HGLOBAL)
{
    return nullptr;
}

void CExtPmSynchronizeSink::PmSyncApplyStream(IStream*) {}

void CExtPmSynchronizeSink::PmSyncBroadcast()
{
    if (m_arrPmSyncSinks.empty())
        return;
    IStream* pStream = PmSyncCreateStream();
    if (pStream == nullptr)
        return;
    // A sink may detach others while it applies: walk a copy, skipping
    // sinks that left meanwhile.
    const std::vector<CExtPmSynchronizeSink*> sinks = m_arrPmSyncSinks;
    for (CExtPmSynchronizeSink* pSink : sinks)
    {
        bool bStillListed = false;
        for (CExtPmSynchronizeSink* pListed : m_arrPmSyncSinks)
            bStillListed = bStillListed || pListed == pSink;
        if (!bStillListed)
            continue;
        LARGE_INTEGER zero = {};
        pStream->Seek(zero, STREAM_SEEK_SET, nullptr);
        pSink->PmSyncApplyStream(pStream);
    }
    pStream->Release();
}
