/*
 * Carries settings from one sink to others as a stream in memory. InstallSynchronizeSink edits the
 * list that SynchronizeAll walks; the derived class makes the stream and applies it on the
 * receiving side. WriteObjectStream and ApplyObjectStream are the two ends of one format, so a
 * change to one needs the same change in the other. The list holds plain pointers, which means a
 * sink has to be uninstalled before it is destroyed.
 */
#include "toolkit/base/pm_synchronize_sink.h"

#include <algorithm>
#include <memory>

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
    // The list and m_bSynchronizing have no lock, which is why sinks of other threads are kept
    // out.
    if (pSink == nullptr || pSink->IsSameSink(this) || pSink->GetThreadId() != GetThreadId())
        return false;
    const bool bListed =
        std::any_of(m_arrSinks.begin(), m_arrSinks.end(),
                    [pSink](const CExtPmSynchronizeSink* pListed) { return pListed->IsSameSink(pSink); });
    if (!bListed)
        m_arrSinks.push_back(pSink);
    if (bReplicateNow)
    {
        // This stream goes to pSink alone, even if it was listed before. Failing to make one does
        // not change the result.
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
        // Compared by address only, since a sink that left may already be destroyed.
        if (std::find(m_arrSinks.begin(), m_arrSinks.end(), pSink) == m_arrSinks.end())
            continue;
        // The sinks share one stream, and each reader leaves the position behind what it read.
        // Without the rewind the next sink would start there.
        LARGE_INTEGER zero = {};
        if (FAILED(pStream->Seek(zero, STREAM_SEEK_SET, nullptr)))
            break;
        pSink->ApplySynchronizationStream(pStream);
    }
    pStream->Release();
}

IStream* CExtPmSynchronizeSink::WriteObjectStream(HGLOBAL hGlobal, CRuntimeClass* pClass,
                                                  const std::function<void(CArchive&)>& fnWriteData)
{
    IStream* pStream = nullptr;
    // Delete-on-release is TRUE just for a block allocated here; a caller's hGlobal outlives the
    // stream.
    if (FAILED(::CreateStreamOnHGlobal(hGlobal, hGlobal == nullptr ? TRUE : FALSE, &pStream)) || pStream == nullptr)
        return nullptr;
    try
    {
        // The file wraps the stream without taking it over.
        COleStreamFile file(pStream);
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, 4096);
        ar.WriteClass(pClass);
        fnWriteData(ar);
        // Up to 4,096 bytes may still sit in the archive's buffer. They must go out before the
        // rewind, or they would land at the wrong position.
        ar.Flush();
        LARGE_INTEGER zero = {};
        if (FAILED(pStream->Seek(zero, STREAM_SEEK_SET, nullptr)))
            AfxThrowOleException(E_FAIL);
        return pStream;
    }
    catch (CException* e)
    {
        e->Delete();
    }
    catch (...)
    {}
    pStream->Release();
    return nullptr;
}

void CExtPmSynchronizeSink::ApplyObjectStream(IStream* pStream, CRuntimeClass* pBaseClass,
                                              const std::function<void(CObject*, CArchive&)>& fnReadData,
                                              const std::function<void(CObject*)>& fnInstall)
{
    if (pStream == nullptr || m_bSynchronizing)
        return;
    // Both catch blocks fall through to the reset at the end, so a failed stream does not block
    // later ones.
    m_bSynchronizing = true;
    try
    {
        // Declared outside the inner block so that the archive and file are gone before fnInstall
        // runs. Until then it owns the object, and an exception in fnReadData deletes it.
        std::unique_ptr<CObject> pNew;
        {
            // The file wraps the caller's stream without taking it over.
            COleStreamFile file(pStream);
            CArchive ar(&file, CArchive::load, 4096);
            // The class is checked before anything of it is constructed.
            CRuntimeClass* pClass = ar.ReadClass(pBaseClass);
            // CreateObject gives null for a class without dynamic creation; nothing is read or
            // installed then.
            pNew.reset(pClass != nullptr ? pClass->CreateObject() : nullptr);
            if (pNew != nullptr && !pNew->IsKindOf(pBaseClass))
                pNew.reset();
            if (pNew != nullptr)
                fnReadData(pNew.get(), ar);
            ar.Close();
        }
        if (pNew != nullptr)
            fnInstall(pNew.release());
    }
    catch (CException* e)
    {
        e->Delete();
    }
    catch (...)
    {}
    m_bSynchronizing = false;
}
