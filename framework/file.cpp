/*
 * Provides one file interface over three kinds of storage: a Win32 handle, a block of memory (from
 * the C heap or a movable global block) and an OLE stream. Failures of reading, writing and
 * seeking are thrown as CFileException, whose m_lOsError carries a Win32 code, an SCODE or -1
 * depending on the storage; Open() and the GetStatus() functions report by return value instead.
 * Ownership is held in flags: m_bCloseOnDelete decides whether a destructor closes a handle or
 * stream, m_bAutoDelete whether memory is freed. Two path helpers, for full paths and shortcuts,
 * stand beside the classes.
 */
#include "framework/file.h"

#include "framework/wnd.h"

#include <shlobj.h>
#include <stdlib.h>
#include <string.h>

// CSharedFile descends from CMemFile and reuses its reading, writing and growing; it replaces how
// the memory is obtained and released.
IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CMemFile, CFile)
IMPLEMENT_DYNAMIC(CSharedFile, CMemFile)
IMPLEMENT_DYNAMIC(COleStreamFile, CFile)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

// Translates storage codes into CFileException causes, so callers can test m_cause without knowing
// which storage is behind the file. STG_E_MEDIUMFULL becomes diskFull, for instance.
int CauseFromScode(SCODE sc)
{
    switch (sc)
    {
    case S_OK:
        return CFileException::none;
    case STG_E_FILENOTFOUND:
        return CFileException::fileNotFound;
    case STG_E_PATHNOTFOUND:
        return CFileException::badPath;
    case STG_E_TOOMANYOPENFILES:
        return CFileException::tooManyOpenFiles;
    case STG_E_ACCESSDENIED:
        return CFileException::accessDenied;
    case STG_E_INVALIDHANDLE:
    case STG_E_INVALIDPOINTER:
        return CFileException::invalidFile;
    case STG_E_SEEKERROR:
        return CFileException::badSeek;
    case STG_E_READFAULT:
    case STG_E_WRITEFAULT:
        return CFileException::hardIO;
    case STG_E_SHAREVIOLATION:
        return CFileException::sharingViolation;
    case STG_E_LOCKVIOLATION:
        return CFileException::lockViolation;
    case STG_E_MEDIUMFULL:
        return CFileException::diskFull;
    default:
        return CFileException::genericException;
    }
}

[[noreturn]] void ThrowScode(SCODE sc, LPCTSTR lpszFileName)
{
    // Lack of memory has its own exception class and is sorted out first; as a file error it would
    // reach handlers as a mere genericException.
    if (sc == E_OUTOFMEMORY || sc == STG_E_INSUFFICIENTMEMORY)
        AfxThrowMemoryException();
    // The full SCODE travels in m_lOsError, so that field must not be read as a Win32 error for
    // stream files.
    AfxThrowFileException(CauseFromScode(sc), LONG(sc), lpszFileName);
}

CTime TimeFromFileTime(const FILETIME& ft)
{
    // A zero FILETIME marks a time the file system does not keep. It is answered with an empty
    // CTime, which FillStatus() recognises by a GetTime() of 0.
    if (ft.dwLowDateTime == 0 && ft.dwHighDateTime == 0)
        return CTime();
    try
    {
        return CTime(ft);
    }
    catch (CException* e)
    {
        // A date that CTime refuses is treated as missing, so one odd timestamp does not make the
        // whole status query fail. The exception ends here and has to be released.
        e->Delete();
        return CTime();
    }
}

// Attributes, size and times of a file from what the platform reports by name
// (WIN32_FILE_ATTRIBUTE_DATA) or by handle (BY_HANDLE_FILE_INFORMATION), which
// name these fields alike. A file system that keeps no creation or access
// time gets the modification time for it.
template <class TInfo>
void FillStatus(CFileStatus& rStatus, const TInfo& info)
{
    // Keeps the low eight attribute bits; 0x820 (compressed and archive) is stored as 0x20.
    rStatus.m_attribute = BYTE(info.dwFileAttributes);
    // The cast must precede the shift, since shifting a 32-bit value by 32 is undefined. High part
    // 1 and low part 5 give 4294967301.
    rStatus.m_size = (ULONGLONG(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    rStatus.m_ctime = TimeFromFileTime(info.ftCreationTime);
    rStatus.m_atime = TimeFromFileTime(info.ftLastAccessTime);
    rStatus.m_mtime = TimeFromFileTime(info.ftLastWriteTime);
    // Needs m_mtime to be filled already, so these substitutions stay after the three conversions.
    if (rStatus.m_ctime.GetTime() == 0)
        rStatus.m_ctime = rStatus.m_mtime;
    if (rStatus.m_atime.GetTime() == 0)
        rStatus.m_atime = rStatus.m_mtime;
}

} // namespace

// ---------------------------------------------------------------------- CFile

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

// Wraps a handle the caller opened. The destructor leaves it open, but an explicit Close() or
// Abort() closes it whatever the flag says.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

// The error is collected in a local object and thrown again as a new one: exceptions travel as
// pointers, and a pointer to the local would dangle once the constructor is left.
CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull), m_bCloseOnDelete(FALSE)
{
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

// Uses Abort() and not Close(), because Close() throws when closing fails and a destructor must
// not let that out.
CFile::~CFile()
{
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();
}

CString CFile::GetFileName() const
{
    // Accepts both separators and takes the later one. For "C:\dir\a.txt" the position is 6 and
    // Mid(7) gives "a.txt"; without a separator both searches give -1 and Mid(0) returns the whole
    // name.
    const int slash = AfxMax(m_strFileName.ReverseFind('\\'), m_strFileName.ReverseFind('/'));
    return m_strFileName.Mid(slash + 1);
}

CString CFile::GetFileTitle() const
{
    CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    // Cuts at the last dot alone: "a.tar.gz" gives "a.tar", and ".profile" gives an empty title.
    return dot >= 0 ? name.Left(dot) : name;
}

CString CFile::GetFilePath() const
{
    return m_strFileName;
}

// Changes the name that is reported, nothing else: the file on disk is not renamed and the open
// handle stays as it is.
void CFile::SetFilePath(LPCTSTR lpszNewName)
{
    m_strFileName = lpszNewName;
}

// Checks the name, translates the flag groups into CreateFileA arguments and takes over the
// handle. Failures come back as FALSE, with details in pError if the caller passed one.
BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    if (pError != nullptr)
    {
        pError->m_cause = CFileException::none;
        pError->m_lOsError = NO_ERROR;
        pError->m_strFileName = lpszFileName;
    }
    // A reopened object lets go of its previous file first, so that handle does not leak. It
    // happens before the new name is checked: a failed Open() does not bring the old file back.
    if (m_hFile != hFileNull)
        Abort();
    if (lpszFileName == nullptr || *lpszFileName == '\0')
    {
        if (pError != nullptr)
        {
            pError->m_cause = CFileException::badPath;
            pError->m_lOsError = ERROR_INVALID_NAME;
        }
        return FALSE;
    }

    // The name kept is the full path, as the status and error reports show it.
    char full[MAX_PATH];
    LPSTR filePart = nullptr;
    const DWORD n = ::GetFullPathNameA(lpszFileName, MAX_PATH, full, &filePart);
    // A result of MAX_PATH or more is the size that would be needed, and the buffer then holds no
    // usable path. The name is kept as given in that case.
    m_strFileName = n > 0 && n < MAX_PATH ? full : lpszFileName;

    DWORD access = 0;
    // The access mode is a value in the low two bits, not a set of flags, so it is masked and
    // compared whole. A combination that matches no mode is refused.
    switch (nOpenFlags & 3)
    {
    case modeRead:
        access = GENERIC_READ;
        break;
    case modeWrite:
        access = GENERIC_WRITE;
        break;
    case modeReadWrite:
        access = GENERIC_READ | GENERIC_WRITE;
        break;
    default:
        if (pError != nullptr)
        {
            pError->m_cause = CFileException::genericException;
            pError->m_lOsError = ERROR_INVALID_PARAMETER;
        }
        return FALSE;
    }

    DWORD share = 0;
    // The sharing mode is likewise one value in the bits of 0x70. The names say what others are
    // denied while Win32 wants what they are allowed, hence shareDenyWrite turning into
    // FILE_SHARE_READ.
    switch (nOpenFlags & 0x70)
    {
    case shareCompat:
    case shareExclusive:
        share = 0;
        break;
    case shareDenyWrite:
        share = FILE_SHARE_READ;
        break;
    case shareDenyRead:
        share = FILE_SHARE_WRITE;
        break;
    case shareDenyNone:
        share = FILE_SHARE_READ | FILE_SHARE_WRITE;
        break;
    default:
        if (pError != nullptr)
        {
            pError->m_cause = CFileException::genericException;
            pError->m_lOsError = ERROR_INVALID_PARAMETER;
        }
        return FALSE;
    }

    SECURITY_ATTRIBUTES sa;
    sa.nLength = sizeof sa;
    sa.lpSecurityDescriptor = nullptr;
    // Handles are inheritable by child processes unless the caller asks otherwise.
    sa.bInheritHandle = (nOpenFlags & modeNoInherit) == 0;

    DWORD create;
    // modeCreate by itself empties an existing file; with modeNoTruncate the contents are kept and
    // a file is created if there is none. Without modeCreate the file must exist, and
    // modeNoTruncate has no effect.
    if (nOpenFlags & modeCreate)
        create = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    else
        create = OPEN_EXISTING;

    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    // With FILE_FLAG_NO_BUFFERING, Windows expects offsets, sizes and buffers that fit the
    // volume's sector size. Read() and Write() pass their arguments on unchanged, so meeting this
    // is up to the caller.
    if (nOpenFlags & osNoBuffer)
        attributes |= FILE_FLAG_NO_BUFFERING;
    if (nOpenFlags & osWriteThrough)
        attributes |= FILE_FLAG_WRITE_THROUGH;
    if (nOpenFlags & osRandomAccess)
        attributes |= FILE_FLAG_RANDOM_ACCESS;
    if (nOpenFlags & osSequentialScan)
        attributes |= FILE_FLAG_SEQUENTIAL_SCAN;

    HANDLE hFile = ::CreateFileA(lpszFileName, access, share, &sa, create, attributes, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
    {
        // Read at once, before the string operations below can disturb the thread's last error.
        const LONG err = LONG(::GetLastError());
        if (pError != nullptr)
        {
            pError->m_lOsError = err;
            pError->m_cause = CFileException::OsErrorToException(err);
            pError->m_strFileName = m_strFileName;
        }
        // Done after pError has received its copy of the full path, so the report still names the
        // file.
        m_strFileName.Empty();
        return FALSE;
    }
    m_hFile = hFile;
    // From here on the destructor closes the handle, unlike one passed in through the constructor.
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

// MoveFileA fails if the new name is already taken, so an existing file is not overwritten. The
// exception carries the old name.
void PASCAL CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName)
{
    if (!::MoveFileA(lpszOldName, lpszNewName))
        CFileException::ThrowOsError(LONG(::GetLastError()), lpszOldName);
}

void PASCAL CFile::Remove(LPCTSTR lpszFileName)
{
    if (!::DeleteFileA(lpszFileName))
        CFileException::ThrowOsError(LONG(::GetLastError()), lpszFileName);
}

// Looks the file up by name without opening it. FALSE covers a missing file as well as a path that
// cannot be expanded or is too long, and no exception is thrown for these.
BOOL PASCAL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus)
{
    // Reset first, so a caller that ignores FALSE does not see values from an earlier query.
    rStatus = CFileStatus();
    if (lpszFileName == nullptr)
        return FALSE;
    char full[MAX_PATH];
    LPSTR filePart = nullptr;
    const DWORD n = ::GetFullPathNameA(lpszFileName, MAX_PATH, full, &filePart);
    if (n == 0 || n >= MAX_PATH)
        return FALSE;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(full, GetFileExInfoStandard, &data))
        return FALSE;
    lstrcpynA(rStatus.m_szFullName, full, _MAX_PATH);
    FillStatus(rStatus, data);
    return TRUE;
}

ULONGLONG CFile::GetPosition() const
{
    LARGE_INTEGER zero, pos;
    zero.QuadPart = 0;
    // Moving by zero from the current position leaves the pointer where it is and reports it.
    if (!::SetFilePointerEx(m_hFile, zero, &pos, FILE_CURRENT))
        CFileException::ThrowOsError(LONG(::GetLastError()), m_strFileName);
    return ULONGLONG(pos.QuadPart);
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    rStatus = CFileStatus();
    // The name is filled in even when the file is not open and the result is FALSE.
    lstrcpynA(rStatus.m_szFullName, m_strFileName, _MAX_PATH);
    if (m_hFile == hFileNull)
        return FALSE;
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(m_hFile, &info))
        return FALSE;
    FillStatus(rStatus, info);
    return TRUE;
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    // Checked here because nFrom goes to Windows unconverted below; begin, current and end must
    // therefore keep the values of FILE_BEGIN, FILE_CURRENT and FILE_END.
    if (nFrom > end)
        AfxThrowFileException(CFileException::badSeek, ERROR_INVALID_PARAMETER, m_strFileName);
    LARGE_INTEGER dist, pos;
    dist.QuadPart = lOff;
    if (!::SetFilePointerEx(m_hFile, dist, &pos, nFrom))
        CFileException::ThrowOsError(LONG(::GetLastError()), m_strFileName);
    return ULONGLONG(pos.QuadPart);
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    // SetEndOfFile cuts or extends at the file pointer, so the pointer has to be moved first. It
    // stays at the new end, whereas CMemFile::SetLength() moves the position just when it would
    // lie past the end.
    Seek(LONGLONG(dwNewLen), begin);
    if (!::SetEndOfFile(m_hFile))
        CFileException::ThrowOsError(LONG(::GetLastError()), m_strFileName);
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(m_hFile, &size))
        CFileException::ThrowOsError(LONG(::GetLastError()), m_strFileName);
    return ULONGLONG(size.QuadPart);
}

// May return less than nCount near the end of the file, and 0 at the end; neither is an error.
// Callers have to use the returned count.
UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    DWORD nRead = 0;
    if (!::ReadFile(m_hFile, lpBuf, nCount, &nRead, nullptr))
        CFileException::ThrowOsError(LONG(::GetLastError()), m_strFileName);
    return UINT(nRead);
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    DWORD nWritten = 0;
    if (!::WriteFile(m_hFile, lpBuf, nCount, &nWritten, nullptr))
        CFileException::ThrowOsError(LONG(::GetLastError()), m_strFileName);
    // Windows reported success but took fewer bytes. There is no system code for this, hence the
    // -1, and it is treated as a full disk.
    if (nWritten != nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

void CFile::LockRange(ULONGLONG dwPos, ULONGLONG dwCount)
{
    // LockFile takes 64-bit values as separate halves, the low one first: a position of
    // 0x100000002 is passed as 2 and 1.
    if (!::LockFile(m_hFile, DWORD(dwPos), DWORD(dwPos >> 32), DWORD(dwCount), DWORD(dwCount >> 32)))
        CFileException::ThrowOsError(LONG(::GetLastError()), m_strFileName);
}

void CFile::UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount)
{
    if (!::UnlockFile(m_hFile, DWORD(dwPos), DWORD(dwPos >> 32), DWORD(dwCount), DWORD(dwCount >> 32)))
        CFileException::ThrowOsError(LONG(::GetLastError()), m_strFileName);
}

// Closes without reporting errors, which makes it fit for the destructor and for Open(). Calling
// it on a file that is already closed does no harm.
void CFile::Abort()
{
    if (m_hFile != hFileNull)
    {
        ::CloseHandle(m_hFile);
        m_hFile = hFileNull;
    }
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

void CFile::Flush()
{
    if (m_hFile == hFileNull)
        return;
    if (!::FlushFileBuffers(m_hFile))
        CFileException::ThrowOsError(LONG(::GetLastError()), m_strFileName);
}

void CFile::Close()
{
    BOOL bError = FALSE;
    LONG err = NO_ERROR;
    if (m_hFile != hFileNull)
    {
        bError = !::CloseHandle(m_hFile);
        // Kept in a variable because the clean-up below runs before the exception is thrown.
        if (bError)
            err = LONG(::GetLastError());
    }
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    // The members are reset even if closing failed, so the object does not hold on to a handle it
    // has given up and a second Close() does nothing. The copy of the name lets the exception
    // still identify the file.
    CString name = m_strFileName;
    m_strFileName.Empty();
    if (bError)
        CFileException::ThrowOsError(err, name);
}

// ------------------------------------------------------------------- CMemFile

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(nullptr),
      m_bAutoDelete(TRUE)
{}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
    : m_nGrowBytes(0), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(nullptr), m_bAutoDelete(TRUE)
{
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile()
{
    // Names the class explicitly: derived parts are already gone here, so memory obtained by a
    // derived Alloc() must have been released by that class's destructor.
    if (m_lpBuffer != nullptr && m_bAutoDelete)
        CMemFile::Free(m_lpBuffer);
    m_lpBuffer = nullptr;
}

// Makes the file work on the caller's buffer, which is not freed when the file closes. The buffer
// must outlive its use here.
void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    if (lpBuffer == nullptr && nBufferSize != 0)
        AfxThrowInvalidArgException();
    if (m_lpBuffer != nullptr)
        Close();
    m_nGrowBytes = nGrowBytes;
    m_nPosition = 0;
    m_nBufferSize = nBufferSize;
    // The grow size also decides how the buffer is read. With 0 its contents count as existing
    // data of nBufferSize bytes and the size is fixed; otherwise it is empty space to write into,
    // and the length starts at 0.
    m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
    m_lpBuffer = lpBuffer;
    m_bAutoDelete = FALSE;
}

// Hands the buffer over and leaves an empty file that can be written again. The buffer is no
// longer freed here, so memory from Alloc() becomes the receiver's to release; the data length
// must be read beforehand, as it is reset.
BYTE* CMemFile::Detach()
{
    BYTE* lpBuffer = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nFileSize = 0;
    m_nBufferSize = 0;
    m_nPosition = 0;
    // Whatever is written from now on is this file's own again.
    m_bAutoDelete = TRUE;
    return lpBuffer;
}

// Alloc(), Realloc() and Free() belong together: a class that replaces one has to replace the
// others, since they act on the same block.
BYTE* CMemFile::Alloc(SIZE_T nBytes)
{
    return static_cast<BYTE*>(malloc(nBytes));
}

BYTE* CMemFile::Realloc(BYTE* lpMem, SIZE_T nBytes)
{
    return static_cast<BYTE*>(realloc(lpMem, nBytes));
}

BYTE* CMemFile::Memcpy(BYTE* lpMemTarget, const BYTE* lpMemSource, SIZE_T nBytes)
{
    return static_cast<BYTE*>(memcpy(lpMemTarget, lpMemSource, nBytes));
}

void CMemFile::Free(BYTE* lpMem)
{
    free(lpMem);
}

// Ensures room for dwNewLen bytes. With steps of 1024, a first write of 10 bytes allocates 1024; a
// 4096-byte buffer that needs 4100 aims for 4096 + 2048 = 6144, which is 6 steps. The file length
// is left to the caller.
void CMemFile::GrowFile(SIZE_T dwNewLen)
{
    if (dwNewLen <= m_nBufferSize)
        return;
    // A grow size of 0 means a fixed buffer, so running out of room is an error.
    if (m_nGrowBytes == 0)
        AfxThrowMemoryException();
    // Grow by half the buffer at least, in whole steps of m_nGrowBytes, so a
    // long run of small writes costs linear time, not quadratic.
    const SIZE_T half = m_nBufferSize / 2;
    // The comparison guards the addition: if buffer plus half would wrap around, the exact length
    // is used instead.
    SIZE_T want = m_nBufferSize <= SIZE_T(-1) - half ? AfxMax(dwNewLen, m_nBufferSize + half) : dwNewLen;
    // Rounds up through the remainder instead of adding m_nGrowBytes - 1, which could overflow for
    // very large sizes. The next check protects the multiplication in the same way.
    SIZE_T steps = want / m_nGrowBytes + (want % m_nGrowBytes != 0);
    if (steps > SIZE_T(-1) / m_nGrowBytes)
        AfxThrowMemoryException();
    const SIZE_T newSize = steps * m_nGrowBytes;
    BYTE* lpNew;
    if (m_lpBuffer == nullptr)
    {
        lpNew = Alloc(newSize);
        // An earlier attached buffer may have left the flag FALSE, and Close() does not change it;
        // without this the new block would not be freed.
        if (lpNew != nullptr)
            m_bAutoDelete = TRUE;
    }
    else
    {
        lpNew = Realloc(m_lpBuffer, newSize);
    }
    // Thrown before the size is updated. A failed realloc() leaves the old block valid, so the
    // file keeps its data and can still be used.
    if (lpNew == nullptr)
        AfxThrowMemoryException();
    m_lpBuffer = lpNew;
    m_nBufferSize = newSize;
}

ULONGLONG CMemFile::GetPosition() const
{
    return m_nPosition;
}

// A memory file has no name or times, so these stay at their defaults.
BOOL CMemFile::GetStatus(CFileStatus& rStatus) const
{
    rStatus = CFileStatus();
    rStatus.m_size = m_nFileSize;
    rStatus.m_attribute = normal;
    return TRUE;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LONGLONG base;
    switch (nFrom)
    {
    case begin:
        base = 0;
        break;
    case current:
        base = LONGLONG(m_nPosition);
        break;
    case end:
        base = LONGLONG(m_nFileSize);
        break;
    default:
        AfxThrowFileException(CFileException::badSeek);
        return m_nPosition;
    }
    // Seeking past the end is allowed (a later write fills the gap with
    // zeros); before the start or beyond the address space is not.
    const ULONGLONG room = static_cast<ULONGLONG>(SIZE_T(-1)) - static_cast<ULONGLONG>(base);
    // The upper limit is compared as remaining room, because base + lOff itself could overflow.
    // From position 10, an offset of -11 gives -1 and is refused. A refused seek leaves the
    // position unchanged.
    if ((lOff < 0 && base + lOff < 0) || (lOff > 0 && static_cast<ULONGLONG>(lOff) > room))
        AfxThrowFileException(CFileException::badSeek);
    m_nPosition = SIZE_T(base + lOff);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen)
{
    if (dwNewLen > ULONGLONG(SIZE_T(-1)))
        AfxThrowMemoryException();
    const SIZE_T newLen = SIZE_T(dwNewLen);
    if (newLen > m_nBufferSize)
        GrowFile(newLen);
    // Zeroes the added part. This matters even without new memory: after shrinking from 100 to 20
    // and growing to 50, bytes 20 to 49 would otherwise show the old data.
    if (newLen > m_nFileSize)
        memset(m_lpBuffer + m_nFileSize, 0, newLen - m_nFileSize);
    // Shrinking pulls the position back to the new end. The buffer keeps its size, so no memory is
    // returned.
    if (newLen < m_nPosition)
        m_nPosition = newLen;
    m_nFileSize = newLen;
}

ULONGLONG CMemFile::GetLength() const
{
    return m_nFileSize;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    // A position beyond the end is possible after Seek(). It must be caught before the subtraction
    // below, which is unsigned and would give a huge count.
    if (nCount == 0 || m_nPosition >= m_nFileSize)
        return 0;
    const SIZE_T avail = m_nFileSize - m_nPosition;
    const UINT nRead = avail < nCount ? UINT(avail) : nCount;
    Memcpy(static_cast<BYTE*>(lpBuf), m_lpBuffer + m_nPosition, nRead);
    m_nPosition += nRead;
    return nRead;
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    if (lpBuf == nullptr)
        AfxThrowInvalidArgException();
    // Makes certain that the sum below cannot wrap to a small number, which would skip GrowFile()
    // and write outside the buffer.
    if (m_nPosition > SIZE_T(-1) - nCount)
        AfxThrowFileException(CFileException::diskFull);
    const SIZE_T newPos = m_nPosition + nCount;
    if (newPos > m_nBufferSize)
        GrowFile(newPos);
    // Fills the gap left by seeking past the end. With length 10, position 15 and 3 bytes to
    // write, bytes 10 to 14 become zero, the data goes to 15 to 17 and the length becomes 18.
    if (m_nPosition > m_nFileSize)
        memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    Memcpy(m_lpBuffer + m_nPosition, static_cast<const BYTE*>(lpBuf), nCount);
    m_nPosition = newPos;
    if (m_nPosition > m_nFileSize)
        m_nFileSize = m_nPosition;
}

// Throws instead of doing nothing, so code that relies on locking learns that memory files do not
// offer it.
void CMemFile::LockRange(ULONGLONG, ULONGLONG)
{
    AfxThrowNotSupportedException();
}
void CMemFile::UnlockRange(ULONGLONG, ULONGLONG)
{
    AfxThrowNotSupportedException();
}

void CMemFile::Abort()
{
    Close();
}

void CMemFile::Flush() {}

// Frees owned memory through the overridable Free(), so a shared file returns its global block
// here. The grow size is kept, and a file that can grow may be written again after closing.
void CMemFile::Close()
{
    if (m_lpBuffer != nullptr && m_bAutoDelete)
        Free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
}

// ---------------------------------------------------------------- CSharedFile

CSharedFile::CSharedFile(UINT nAllocFlags, UINT nGrowBytes)
    : CMemFile(nGrowBytes), m_nAllocFlags(nAllocFlags), m_hGlobalMemory(nullptr), m_bAllowGrow(TRUE)
{}

CSharedFile::~CSharedFile()
{
    // The base destructor would free with free(): release the global block here.
    if (m_lpBuffer != nullptr && m_bAutoDelete)
        CSharedFile::Free(m_lpBuffer);
    else if (m_hGlobalMemory != nullptr)
        ::GlobalUnlock(m_hGlobalMemory);
    // With the pointer cleared, the CMemFile destructor that runs next finds nothing to free.
    m_lpBuffer = nullptr;
    m_hGlobalMemory = nullptr;
}

// Records the handle as a side effect, because the base class knows just the pointer. The block
// stays locked while the file uses it, which keeps that pointer valid.
BYTE* CSharedFile::Alloc(SIZE_T nBytes)
{
    HGLOBAL h = ::GlobalAlloc(m_nAllocFlags, nBytes);
    if (h == nullptr)
        return nullptr;
    BYTE* p = static_cast<BYTE*>(::GlobalLock(h));
    if (p == nullptr)
    {
        ::GlobalFree(h);
        return nullptr;
    }
    m_hGlobalMemory = h;
    return p;
}

// lpMem is ignored: a global block is resized by its handle. Null tells GrowFile() to throw, also
// when SetHandle() was told not to allow growth.
BYTE* CSharedFile::Realloc(BYTE* /*lpMem*/, SIZE_T nBytes)
{
    if (!m_bAllowGrow || m_hGlobalMemory == nullptr)
        return nullptr;
    ::GlobalUnlock(m_hGlobalMemory);
    // The block was unlocked first because Windows cannot move a locked block to find room.
    // GMEM_MODIFY is masked out since with it the call changes attributes and ignores the size.
    HGLOBAL hNew = ::GlobalReAlloc(m_hGlobalMemory, nBytes, m_nAllocFlags & ~GMEM_MODIFY);
    if (hNew == nullptr)
    {
        // Keep the old block usable: the caller reports the failure.
        m_lpBuffer = static_cast<BYTE*>(::GlobalLock(m_hGlobalMemory));
        return nullptr;
    }
    m_hGlobalMemory = hNew;
    return static_cast<BYTE*>(::GlobalLock(hNew));
}

void CSharedFile::Free(BYTE* /*lpMem*/)
{
    if (m_hGlobalMemory == nullptr)
        return;
    ::GlobalUnlock(m_hGlobalMemory);
    ::GlobalFree(m_hGlobalMemory);
    m_hGlobalMemory = nullptr;
}

// Gives the unlocked global block to the caller, who must free it or pass it on, for example to
// the clipboard. The result is null if nothing was written or set.
HGLOBAL CSharedFile::Detach()
{
    HGLOBAL hMem = m_hGlobalMemory;
    if (hMem != nullptr)
    {
        ::GlobalUnlock(hMem);
        // Trim the block to the data, so GlobalSize tells the reader the
        // length and no stale heap bytes travel with clipboard data.
        if (m_nFileSize > 0 && ::GlobalSize(hMem) > m_nFileSize)
        {
            // If trimming fails the original handle is still valid and is returned at its larger
            // size. An empty file is not trimmed.
            HGLOBAL hTrim = ::GlobalReAlloc(hMem, m_nFileSize, GMEM_MOVEABLE);
            if (hTrim != nullptr)
                hMem = hTrim;
        }
    }
    m_hGlobalMemory = nullptr;
    m_lpBuffer = nullptr;
    m_nFileSize = 0;
    m_nBufferSize = 0;
    m_nPosition = 0;
    m_bAutoDelete = TRUE;
    return hMem;
}

// Takes over an existing global block and keeps it locked. The file owns it from then on and frees
// it on closing; a caller who wants it back must use Detach(). A null handle or a failed lock
// leaves an empty file.
void CSharedFile::SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow)
{
    if (m_lpBuffer != nullptr)
        Close();
    m_hGlobalMemory = hGlobalMemory;
    m_lpBuffer = hGlobalMemory != nullptr ? static_cast<BYTE*>(::GlobalLock(hGlobalMemory)) : nullptr;
    if (m_lpBuffer == nullptr)
    {
        m_hGlobalMemory = nullptr;
        m_nBufferSize = m_nFileSize = 0;
    }
    else
    {
        // The full block counts as data. GlobalSize can be larger than the size once requested, so
        // the length may include bytes after the real contents.
        m_nBufferSize = m_nFileSize = ::GlobalSize(hGlobalMemory);
    }
    m_nPosition = 0;
    m_bAllowGrow = bAllowGrow;
    m_bAutoDelete = TRUE;
}

// ------------------------------------------------------------- COleStreamFile

COleStreamFile::COleStreamFile(LPSTREAM lpStream) : m_lpStream(lpStream) {}

COleStreamFile::~COleStreamFile()
{
    if (m_lpStream != nullptr && m_bCloseOnDelete)
        Abort();
}

void COleStreamFile::Attach(LPSTREAM lpStream)
{
    m_lpStream = lpStream;
    m_bCloseOnDelete = FALSE;
}

// Returns the stream with its reference untouched. For one made by CreateMemoryStream(), the
// caller now has to call Release().
LPSTREAM COleStreamFile::Detach()
{
    LPSTREAM lpStream = m_lpStream;
    m_lpStream = nullptr;
    m_bCloseOnDelete = FALSE;
    return lpStream;
}

BOOL COleStreamFile::CreateMemoryStream(CFileException* pError)
{
    if (m_lpStream != nullptr)
        Abort();
    // The null handle makes OLE allocate the memory itself, and TRUE has it freed with the last
    // reference to the stream, so no separate clean-up is needed.
    const HRESULT hr = ::CreateStreamOnHGlobal(nullptr, TRUE, &m_lpStream);
    if (FAILED(hr))
    {
        m_lpStream = nullptr;
        if (pError != nullptr)
        {
            pError->m_cause = CauseFromScode(hr);
            pError->m_lOsError = LONG(hr);
            pError->m_strFileName.Empty();
        }
        return FALSE;
    }
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

// Guards the methods that must have a stream and throws invalidFile without one. GetStatus() and
// Flush() do their own null test, as they answer with FALSE or do nothing instead.
#define CHECK_STREAM()                                                       \
    do                                                                       \
    {                                                                        \
        if (m_lpStream == nullptr)                                           \
            AfxThrowFileException(CFileException::invalidFile, -1, nullptr); \
    } while (0)

ULONGLONG COleStreamFile::GetPosition() const
{
    CHECK_STREAM();
    LARGE_INTEGER zero;
    ULARGE_INTEGER pos;
    zero.QuadPart = 0;
    const HRESULT hr = m_lpStream->Seek(zero, STREAM_SEEK_CUR, &pos);
    if (FAILED(hr))
        ThrowScode(hr, m_strFileName);
    return pos.QuadPart;
}

// Reports failure as FALSE, whereas GetLength() throws for the same Stat() failure.
BOOL COleStreamFile::GetStatus(CFileStatus& rStatus) const
{
    rStatus = CFileStatus();
    if (m_lpStream == nullptr)
        return FALSE;
    STATSTG stat;
    if (FAILED(m_lpStream->Stat(&stat, STATFLAG_NONAME)))
        return FALSE;
    rStatus.m_size = stat.cbSize.QuadPart;
    rStatus.m_attribute = normal;
    rStatus.m_ctime = TimeFromFileTime(stat.ctime);
    rStatus.m_atime = TimeFromFileTime(stat.atime);
    rStatus.m_mtime = TimeFromFileTime(stat.mtime);
    lstrcpynA(rStatus.m_szFullName, m_strFileName, _MAX_PATH);
    return TRUE;
}

ULONGLONG COleStreamFile::Seek(LONGLONG lOff, UINT nFrom)
{
    CHECK_STREAM();
    if (nFrom > end)
        AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    LARGE_INTEGER dist;
    ULARGE_INTEGER pos;
    dist.QuadPart = lOff;
    // nFrom is passed on as the stream's origin, so begin, current and end must also match the
    // STREAM_SEEK values.
    const HRESULT hr = m_lpStream->Seek(dist, nFrom, &pos);
    if (FAILED(hr))
        ThrowScode(hr, m_strFileName);
    return pos.QuadPart;
}

void COleStreamFile::SetLength(ULONGLONG dwNewLen)
{
    CHECK_STREAM();
    ULARGE_INTEGER size;
    size.QuadPart = dwNewLen;
    const HRESULT hr = m_lpStream->SetSize(size);
    if (FAILED(hr))
        ThrowScode(hr, m_strFileName);
}

ULONGLONG COleStreamFile::GetLength() const
{
    CHECK_STREAM();
    STATSTG stat;
    // STATFLAG_NONAME avoids a name string that the stream would allocate and this code would have
    // to free.
    const HRESULT hr = m_lpStream->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(hr))
        ThrowScode(hr, m_strFileName);
    return stat.cbSize.QuadPart;
}

UINT COleStreamFile::Read(void* lpBuf, UINT nCount)
{
    CHECK_STREAM();
    if (nCount == 0)
        return 0;
    ULONG nRead = 0;
    // A stream may report the end with S_FALSE, which FAILED() does not count as an error; the
    // short or zero nRead tells the caller.
    const HRESULT hr = m_lpStream->Read(lpBuf, nCount, &nRead);
    if (FAILED(hr))
        ThrowScode(hr, m_strFileName);
    return UINT(nRead);
}

void COleStreamFile::Write(const void* lpBuf, UINT nCount)
{
    CHECK_STREAM();
    if (nCount == 0)
        return;
    ULONG nWritten = 0;
    const HRESULT hr = m_lpStream->Write(lpBuf, nCount, &nWritten);
    if (FAILED(hr))
        ThrowScode(hr, m_strFileName);
    // A stream can accept part of the data and still report success, so the count is checked as in
    // CFile::Write().
    if (nWritten != nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

void COleStreamFile::LockRange(ULONGLONG dwPos, ULONGLONG dwCount)
{
    CHECK_STREAM();
    ULARGE_INTEGER pos, count;
    pos.QuadPart = dwPos;
    count.QuadPart = dwCount;
    const HRESULT hr = m_lpStream->LockRegion(pos, count, LOCK_EXCLUSIVE);
    if (FAILED(hr))
        ThrowScode(hr, m_strFileName);
}

void COleStreamFile::UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount)
{
    CHECK_STREAM();
    ULARGE_INTEGER pos, count;
    pos.QuadPart = dwPos;
    count.QuadPart = dwCount;
    // The range and lock type have to repeat those given to LockRegion, so LOCK_EXCLUSIVE must
    // stay the same in both methods.
    const HRESULT hr = m_lpStream->UnlockRegion(pos, count, LOCK_EXCLUSIVE);
    if (FAILED(hr))
        ThrowScode(hr, m_strFileName);
}

void COleStreamFile::Abort()
{
    if (m_lpStream != nullptr)
    {
        // Drops one reference; the stream lives on if others hold it. Clearing the pointer makes a
        // second call harmless.
        m_lpStream->Release();
        m_lpStream = nullptr;
    }
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

void COleStreamFile::Flush()
{
    if (m_lpStream == nullptr)
        return;
    // Asks the stream to commit its changes. Close() does not do this, so callers who need to hear
    // of a commit error must call Flush() first.
    const HRESULT hr = m_lpStream->Commit(STGC_DEFAULT);
    if (FAILED(hr))
        ThrowScode(hr, m_strFileName);
}

void COleStreamFile::Close()
{
    Abort();
}

#undef CHECK_STREAM

// lpszPathOut must have room for _MAX_PATH characters, as no size is passed. On FALSE it still
// holds something defined: empty for a null input, otherwise the input itself, cut if too long.
BOOL AFXAPI AfxFullPath(LPTSTR lpszPathOut, LPCTSTR lpszFileIn)
{
    if (lpszPathOut == nullptr)
        return FALSE;
    lpszPathOut[0] = 0;
    if (lpszFileIn == nullptr)
        return FALSE;
    LPSTR pszFilePart = nullptr;
    const DWORD dwLength = ::GetFullPathNameA(lpszFileIn, _MAX_PATH, lpszPathOut, &pszFilePart);
    if (dwLength == 0 || dwLength >= _MAX_PATH)
    {
        lstrcpynA(lpszPathOut, lpszFileIn, _MAX_PATH);
        return FALSE;
    }
    return TRUE;
}

// Finds the target of a shell shortcut through COM, which the calling thread must have
// initialised. FALSE covers a file that is not a shortcut as well as one whose target cannot be
// determined.
BOOL AFXAPI AfxResolveShortcut(CWnd* pWnd, LPCTSTR lpszFileIn, LPTSTR lpszFileOut, int cchPath)
{
    if (lpszFileIn == nullptr || lpszFileOut == nullptr || cchPath <= 0)
        return FALSE;
    lpszFileOut[0] = 0;
    SHFILEINFOA info = {};
    // Asks the shell whether the item is a link before any COM object is created, so ordinary
    // files leave early.
    if (::SHGetFileInfoA(lpszFileIn, 0, &info, sizeof(info), SHGFI_ATTRIBUTES) == 0 ||
        (info.dwAttributes & SFGAO_LINK) == 0)
        return FALSE;
    IShellLinkA* pLink = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  reinterpret_cast<void**>(&pLink))) ||
        pLink == nullptr)
        return FALSE;
    BOOL bResult = FALSE;
    IPersistFile* pFile = nullptr;
    if (SUCCEEDED(pLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pFile))) && pFile != nullptr)
    {
        // IPersistFile::Load wants a wide path. The conversion may fill at most MAX_PATH elements,
        // and the extra zeroed one keeps the string terminated.
        WCHAR wszPath[MAX_PATH + 1] = {};
        ::MultiByteToWideChar(CP_ACP, 0, lpszFileIn, -1, wszPath, MAX_PATH);
        const HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
        // The steps depend on each other: load the link, let the shell locate the target, then
        // read its path. Resolve() may show a dialog, for which hWnd is the parent. The last test
        // is needed because GetPath() can succeed with an empty path when the target is not a
        // file.
        if (SUCCEEDED(pFile->Load(wszPath, STGM_READ)) && SUCCEEDED(pLink->Resolve(hWnd, SLR_ANY_MATCH)) &&
            SUCCEEDED(pLink->GetPath(lpszFileOut, cchPath, nullptr, 0)) && lpszFileOut[0] != 0)
            bResult = TRUE;
        pFile->Release();
    }
    pLink->Release();
    return bResult;
}
