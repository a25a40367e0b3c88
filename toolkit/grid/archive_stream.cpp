/*
 * Adapts an archive to COM's stream interface. Reads and writes pass through the archive's own
 * buffer, while seeks, commits, locks and status queries reach the file beneath it. The methods
 * share one archive pointer, and whether that archive is loading or storing decides which
 * transfers do any work. Transfers and file operations run in try blocks, so a framework exception
 * is deleted and turned into a result code before it can cross the COM boundary. CopyTo is built
 * from this class's Read and the target's Write.
 */
#include "toolkit/grid/archive_stream.h"

CExtArchiveIStream::CExtArchiveIStream(CArchive* pArchive, bool bOwnsArchive)
    : m_nRefCount(1), m_pArchive(pArchive), m_nOptions(bOwnsArchive ? OWNS_ARCHIVE : 0)
{}

CExtArchiveIStream::~CExtArchiveIStream()
{
    // A borrowed archive is left open and untouched; its owner must keep it alive for as long as
    // this stream is used.
    if ((m_nOptions & OWNS_ARCHIVE) == 0 || m_pArchive == nullptr)
        return;
    try
    {
        if (m_pArchive->IsStoring())
            m_pArchive->Flush();
        m_pArchive->Close();
    }
    catch (CException* pException)
    {
        pException->Delete();
        // Abort closes the archive without throwing, so the delete that follows does not try the
        // failed close again from a destructor.
        m_pArchive->Abort();
    }
    delete m_pArchive;
    m_pArchive = nullptr;
}

HRESULT CExtArchiveIStream::QueryInterface(REFIID riid, void** ppvObject)
{
    if (ppvObject == nullptr)
        return E_NOINTERFACE;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ISequentialStream) || IsEqualIID(riid, IID_IStream))
    {
        *ppvObject = static_cast<IStream*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG CExtArchiveIStream::AddRef()
{
    return ++m_nRefCount;
}

ULONG CExtArchiveIStream::Release()
{
    // The count is kept in a local because the member no longer exists once the object has deleted
    // itself.
    const ULONG nCount = --m_nRefCount;
    if (nCount == 0)
        delete this;
    return nCount;
}

HRESULT CExtArchiveIStream::Read(void* pv, ULONG cb, ULONG* pcbRead)
{
    // S_FALSE is a success code and leaves *pcbRead as the caller set it. CopyTo therefore starts
    // its own count at 0 and takes this case as the end of the data.
    if (m_pArchive == nullptr || !m_pArchive->IsLoading())
        return S_FALSE;
    if (pcbRead != nullptr)
        *pcbRead = 0;
    if (cb == 0)
        return S_OK;
    if (pv == nullptr)
        return E_INVALIDARG;
    try
    {
        // A short count at the end of the data is still S_OK, so callers must look at the count
        // and not just at the result.
        const UINT nRead = m_pArchive->Read(pv, cb);
        if (pcbRead != nullptr)
            *pcbRead = nRead;
    }
    catch (CException* pException)
    {
        pException->Delete();
        return STG_E_ACCESSDENIED;
    }
    return S_OK;
}

HRESULT CExtArchiveIStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten)
{
    if (m_pArchive == nullptr || m_pArchive->IsLoading())
        return S_FALSE;
    if (pcbWritten != nullptr)
        *pcbWritten = 0;
    if (cb == 0)
        return S_OK;
    if (pv == nullptr)
        return E_INVALIDARG;
    try
    {
        m_pArchive->Write(pv, cb);
        // The archive's Write returns no count: it takes all the bytes or throws, so reaching this
        // line means cb bytes were accepted.
        if (pcbWritten != nullptr)
            *pcbWritten = cb;
    }
    catch (CException* pException)
    {
        pException->Delete();
        return STG_E_ACCESSDENIED;
    }
    return S_OK;
}

HRESULT CExtArchiveIStream::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition)
{
    if (m_pArchive == nullptr || m_pArchive->GetFile() == nullptr)
        return S_FALSE;
    try
    {
        m_pArchive->Flush();
        // 0 means the beginning and 2 the end; any other origin, not just 1, moves relative to the
        // current position.
        const UINT nFrom = dwOrigin == 0 ? CFile::begin : (dwOrigin == 2 ? CFile::end : CFile::current);
        const ULONGLONG nPosition = m_pArchive->GetFile()->Seek(dlibMove.QuadPart, nFrom);
        if (plibNewPosition != nullptr)
            plibNewPosition->QuadPart =
                static_cast<ULONGLONG>(static_cast<LONGLONG>(static_cast<LONG>(static_cast<DWORD>(nPosition))));
    }
    catch (CException* pException)
    {
        pException->Delete();
        return STG_E_ACCESSDENIED;
    }
    return S_OK;
}

// The request succeeds without effect, so a caller that sets the size in advance can carry on.
HRESULT CExtArchiveIStream::SetSize(ULARGE_INTEGER libNewSize)
{
    (void)libNewSize;
    return S_OK;
}

HRESULT CExtArchiveIStream::CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                                   ULARGE_INTEGER* pcbWritten)
{
    if (pcbRead != nullptr)
        pcbRead->QuadPart = 0;
    if (pcbWritten != nullptr)
        pcbWritten->QuadPart = 0;
    if (pstm == nullptr)
        return E_POINTER;
    if (cb.QuadPart == 0)
        return S_OK;
    BYTE buffer[4096];
    ULONGLONG nCopied = 0;
    while (nCopied < cb.QuadPart)
    {
        const ULONGLONG nLeft = cb.QuadPart - nCopied;
        // The last step is cut to what is left: for cb = 10000 the steps ask for 4096, 4096 and
        // 1808 bytes.
        const ULONG nAsk = nLeft < sizeof(buffer) ? static_cast<ULONG>(nLeft) : static_cast<ULONG>(sizeof(buffer));
        ULONG nRead = 0;
        HRESULT hr = Read(buffer, nAsk, &nRead);
        if (FAILED(hr))
            return hr;
        // Running out of data before cb bytes is not an error; the caller learns the real amount
        // from the two totals.
        if (nRead == 0)
            break;
        if (pcbRead != nullptr)
            pcbRead->QuadPart += nRead;
        ULONG nWritten = 0;
        hr = pstm->Write(buffer, nRead, &nWritten);
        if (FAILED(hr))
            return hr;
        if (pcbWritten != nullptr)
            pcbWritten->QuadPart += nWritten;
        nCopied += nRead;
        // A target that took fewer bytes than offered ends the copy with S_OK. By then *pcbRead is
        // larger than *pcbWritten, and this stream has already moved past the bytes not taken.
        if (nWritten < nRead)
            break;
    }
    return S_OK;
}

HRESULT CExtArchiveIStream::Commit(DWORD grfCommitFlags)
{
    (void)grfCommitFlags;
    if (m_pArchive == nullptr)
        return STG_E_ACCESSDENIED;
    // A loading archive has nothing to commit, and one without a file has nothing to flush, so
    // both count as success.
    if (m_pArchive->IsLoading() || m_pArchive->GetFile() == nullptr)
        return S_OK;
    try
    {
        m_pArchive->GetFile()->Flush();
    }
    catch (CException* pException)
    {
        pException->Delete();
        return STG_E_ACCESSDENIED;
    }
    return S_OK;
}

HRESULT CExtArchiveIStream::Revert()
{
    return E_NOTIMPL;
}

HRESULT CExtArchiveIStream::LockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType)
{
    (void)dwLockType;
    if (m_pArchive == nullptr || m_pArchive->GetFile() == nullptr)
        return STG_E_INVALIDFUNCTION;
    try
    {
        m_pArchive->GetFile()->LockRange(libOffset.LowPart, cb.LowPart);
    }
    catch (CException* pException)
    {
        pException->Delete();
        return STG_E_INVALIDFUNCTION;
    }
    return S_OK;
}

HRESULT CExtArchiveIStream::UnlockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType)
{
    (void)dwLockType;
    if (m_pArchive == nullptr || m_pArchive->GetFile() == nullptr)
        return STG_E_INVALIDFUNCTION;
    try
    {
        m_pArchive->GetFile()->UnlockRange(libOffset.LowPart, cb.LowPart);
    }
    catch (CException* pException)
    {
        pException->Delete();
        return STG_E_INVALIDFUNCTION;
    }
    return S_OK;
}

namespace {

// Leaves fileTime as it was when the time is 0 or cannot be converted; Stat passes fields it has
// already zeroed, so an unknown time is reported as zero.
void ArchiveStreamFileTime(const CTime& time, FILETIME& fileTime)
{
    SYSTEMTIME st = {};
    if (time.GetTime() != 0 && time.GetAsSystemTime(st))
        ::SystemTimeToFileTime(&st, &fileTime);
}

} // namespace

HRESULT CExtArchiveIStream::Stat(STATSTG* pstatstg, DWORD grfStatFlag)
{
    (void)grfStatFlag;
    if (pstatstg == nullptr)
        return E_INVALIDARG;
    if (m_pArchive == nullptr)
        return STG_E_ACCESSDENIED;
    *pstatstg = STATSTG();
    // The structure was just reset, so its name pointer is null whatever grfStatFlag asks for, and
    // the caller has no name to free.
    pstatstg->type = STGTY_STREAM;
    pstatstg->grfMode = 1;
    try
    {
        CFile* pFile = m_pArchive->GetFile();
        CFileStatus status;
        // Without a file or a readable status the call still succeeds, with the times and the size
        // left at zero.
        if (pFile != nullptr && pFile->GetStatus(status))
        {
            ArchiveStreamFileTime(status.m_mtime, pstatstg->mtime);
            ArchiveStreamFileTime(status.m_ctime, pstatstg->ctime);
            ArchiveStreamFileTime(status.m_atime, pstatstg->atime);
            pstatstg->cbSize.QuadPart = pFile->GetLength();
        }
    }
    catch (CException* pException)
    {
        pException->Delete();
        return STG_E_ACCESSDENIED;
    }
    return S_OK;
}

HRESULT CExtArchiveIStream::Clone(IStream** ppstm)
{
    (void)ppstm;
    return E_NOTIMPL;
}
