// Files and streams: CFile over a Win32 file handle, CMemFile over a heap
// block, CSharedFile over an HGLOBAL (clipboard and drag data) and
// COleStreamFile over an IStream.
#pragma once

#include "framework/platform.h"
#include "framework/object.h"
#include "framework/exceptions.h"
#include "framework/string.h"
#include "framework/datetime.h"

#include <objidl.h>

struct CFileStatus
{
    CTime m_ctime;    // creation time
    CTime m_mtime;    // last modification time
    CTime m_atime;    // last access time
    ULONGLONG m_size; // length in bytes
    BYTE m_attribute; // CFile::Attribute bits
    BYTE m_padding;
    TCHAR m_szFullName[_MAX_PATH];
};

class CFile : public CObject
{
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags
    {
        modeRead = 0x00000,
        modeWrite = 0x00001,
        modeReadWrite = 0x00002,
        shareCompat = 0x00000,
        shareExclusive = 0x00010,
        shareDenyWrite = 0x00020,
        shareDenyRead = 0x00030,
        shareDenyNone = 0x00040,
        modeNoInherit = 0x00080,
        modeCreate = 0x01000,
        modeNoTruncate = 0x02000,
        typeText = 0x04000,
        typeBinary = 0x08000,
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000
    };

    enum Attribute
    {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20
    };

    enum SeekPosition
    {
        begin = 0x0,
        current = 0x1,
        end = 0x2
    };

    static const HANDLE hFileNull;

    CFile();
    explicit CFile(HANDLE hFile);
    // Opens the file; throws CFileException on failure.
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    virtual ~CFile();

    operator HANDLE() const { return m_hFile; }

    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;
    virtual CString GetFilePath() const;
    virtual void SetFilePath(LPCTSTR lpszNewName);

    // FALSE (and the cause in *pError) when the file cannot be opened.
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

    static void PASCAL Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);
    static void PASCAL Remove(LPCTSTR lpszFileName);
    static BOOL PASCAL GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus);

    virtual ULONGLONG GetPosition() const;
    virtual BOOL GetStatus(CFileStatus& rStatus) const;

    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual ULONGLONG GetLength() const;

    // Answers the number of bytes read: fewer than nCount at the end.
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);

    virtual void LockRange(ULONGLONG dwPos, ULONGLONG dwCount);
    virtual void UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount);

    // Closes without throwing (for clean-up after an error).
    virtual void Abort();
    virtual void Flush();
    virtual void Close();

    HANDLE m_hFile;

protected:
    BOOL m_bCloseOnDelete;
    CString m_strFileName;
};

class CMemFile : public CFile
{
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    // Over a caller's buffer: with nGrowBytes 0 the whole buffer is the file
    // and it cannot grow; otherwise the file starts empty and the buffer
    // (from malloc) is grown with realloc.
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    virtual ~CMemFile();

    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Hands the buffer to the caller (who frees it with free) and empties
    // the file; read GetLength first.
    BYTE* Detach();

    virtual ULONGLONG GetPosition() const override;
    virtual BOOL GetStatus(CFileStatus& rStatus) const override;
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    virtual void SetLength(ULONGLONG dwNewLen) override;
    virtual ULONGLONG GetLength() const override;
    virtual UINT Read(void* lpBuf, UINT nCount) override;
    virtual void Write(const void* lpBuf, UINT nCount) override;
    virtual void LockRange(ULONGLONG dwPos, ULONGLONG dwCount) override;
    virtual void UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount) override;
    virtual void Abort() override;
    virtual void Flush() override;
    virtual void Close() override;

protected:
    virtual BYTE* Alloc(SIZE_T nBytes);
    virtual BYTE* Realloc(BYTE* lpMem, SIZE_T nBytes);
    virtual BYTE* Memcpy(BYTE* lpMemTarget, const BYTE* lpMemSource, SIZE_T nBytes);
    virtual void Free(BYTE* lpMem);
    virtual void GrowFile(SIZE_T dwNewLen);

    UINT m_nGrowBytes;
    SIZE_T m_nPosition;
    SIZE_T m_nBufferSize;
    SIZE_T m_nFileSize;
    BYTE* m_lpBuffer;
    BOOL m_bAutoDelete;
};

class CSharedFile : public CMemFile
{
    DECLARE_DYNAMIC(CSharedFile)
public:
    explicit CSharedFile(UINT nAllocFlags = GMEM_DDESHARE | GMEM_MOVEABLE, UINT nGrowBytes = 4096);
    virtual ~CSharedFile();

    // Hands the global block holding the data to the caller and empties the
    // file. The block is trimmed to the data's length.
    HGLOBAL Detach();
    // Takes over a global block as the file's whole content.
    void SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow = TRUE);

protected:
    virtual BYTE* Alloc(SIZE_T nBytes) override;
    virtual BYTE* Realloc(BYTE* lpMem, SIZE_T nBytes) override;
    virtual void Free(BYTE* lpMem) override;

    UINT m_nAllocFlags;
    HGLOBAL m_hGlobalMemory;
    BOOL m_bAllowGrow;
};

class COleStreamFile : public CFile
{
    DECLARE_DYNAMIC(COleStreamFile)
public:
    // Wraps the stream without taking a reference; Close releases it.
    explicit COleStreamFile(LPSTREAM lpStream = nullptr);
    virtual ~COleStreamFile();

    void Attach(LPSTREAM lpStream);
    LPSTREAM Detach();
    IStream* GetStream() const { return m_lpStream; }

    // A new growable stream in global memory, owned by this file.
    BOOL CreateMemoryStream(CFileException* pError = nullptr);

    virtual ULONGLONG GetPosition() const override;
    virtual BOOL GetStatus(CFileStatus& rStatus) const override;
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    virtual void SetLength(ULONGLONG dwNewLen) override;
    virtual ULONGLONG GetLength() const override;
    virtual UINT Read(void* lpBuf, UINT nCount) override;
    virtual void Write(const void* lpBuf, UINT nCount) override;
    virtual void LockRange(ULONGLONG dwPos, ULONGLONG dwCount) override;
    virtual void UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount) override;
    virtual void Abort() override;
    virtual void Flush() override;
    virtual void Close() override;

protected:
    LPSTREAM m_lpStream;
};

// The full path of a file name (relative to the current directory) into a
// buffer of _MAX_PATH characters. FALSE, with the name copied as it is
// (truncated), when the system cannot form it or it does not fit.
BOOL AFXAPI AfxFullPath(LPTSTR lpszPathOut, LPCTSTR lpszFileIn);

// The target path of a shortcut file into a buffer of cchPath characters.
// FALSE unless the shell says the file is a link (SFGAO_LINK); the link is
// loaded for reading and resolved with the window as owner.
class CWnd;
BOOL AFXAPI AfxResolveShortcut(CWnd* pWnd, LPCTSTR lpszFileIn, LPTSTR lpszFileOut, int cchPath);
