#include "toolkit/base/pm_synchronize_sink.h"

#include <algorithm>

CExtPmSynchronizeSink::CExtPmSynchronizeSink() : m_bSynchronizing(false), m_dwThreadId(::GetCurrentThreadId()) {}

CExtPmSynchronizeSink::~CExtPmSynchronizeSink()
{
    m_arrSinks.clear();
}

DWORD CExtPmSynchronizeSink::GetThreadId() const
{
    return m_dwThreadId;
}

bool CExtPmSynchronizeSink::IsSynchronizing() const
{
    return m_bSynchronizing;
}

bool CExtPmSynchronizeSink::IsSameSink(const CExtPmSynchronizeSink* pSink) const
{
    return pSink == this;
}

bool CExtPmSynchronizeSink::InstallSynchronizeSink(CExtPmSynchronizeSink* pSink, bool bInstall, bool bReplicateNow)
{
    if (!bInstall)
    {
        if (pSink == nullptr)
        {
            m_arrSinks.clear();
            return true;
        }
        for (auto it = m_arrSinks.begin(); it != m_arrSinks.end(); ++it)
        {
            if ((*it)->IsSameSink(pSink))
            {
                m_arrSinks.erase(it);
                return true;
            }
        }
        return false;
    }
    if (pSink == nullptr || pSink->IsSameSink(this) || pSink->GetThreadId() != GetThreadId())
        return false;
    const bool bListed =
        std::any_of(m_arrSinks.begin(), m_arrSinks.end(),
                    [pSink](const CExtPmSynchronizeSink* pListed) { return pListed->IsSameSink(pSink); });
    if (!bListed)
        m_arrSinks.push_back(pSink);
    if (bReplicateNow)
    {
        if (IStream* pStream = CreateSynchronizationStream())
        {
            pSink->ApplySynchronizationStream(pStream);
            pStream->Release();
        }
    }
    return true;
}

void CExtPmSynchronizeSink::SynchronizeAll(HGLOBAL hGlobal)
{
    if (m_arrSinks.empty())
        return;
    IStream* pStream = CreateSynchronizationStream(hGlobal);
    if (pStream == nullptr)
        return;
    // A sink may uninstall others while it applies: walk a copy, skipping
    // sinks that left meanwhile.
    const std::vector<CExtPmSynchronizeSink*> sinks = m_arrSinks;
    for (CExtPmSynchronizeSink* pSink : sinks)
    {
        if (std::find(m_arrSinks.begin(), m_arrSinks.end(), pSink) == m_arrSinks.end())
            continue;
        LARGE_INTEGER zero = {};
        if (FAILED(pStream->Seek(zero, STREAM_SEEK_SET, nullptr)))
            break;
        pSink->ApplySynchronizationStream(pStream);
    }
    pStream->Release();
}
