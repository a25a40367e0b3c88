/*
 * Walks the files that match a wildcard name through the Win32 ANSI find calls, holding two
 * records: the current match and the one read ahead. FindFile fills just the read-ahead record, so
 * the getters answer zero, empty or FALSE until FindNextFile has run once. The last match comes
 * together with a FALSE answer, so a caller's loop must handle the current match after each
 * successful FindFile step and then stop on FALSE.
 */
#include "framework/file_find.h"

IMPLEMENT_DYNAMIC(CFileFind, CObject)

CFileFind::CFileFind() : m_hFind(INVALID_HANDLE_VALUE), m_bHasFound(false), m_bHasNext(false), m_found(), m_next() {}

CFileFind::~CFileFind()
{
    Close();
}

void CFileFind::Close()
{
    if (m_hFind != INVALID_HANDLE_VALUE)
        ::FindClose(m_hFind);
    m_hFind = INVALID_HANDLE_VALUE;
    m_bHasFound = m_bHasNext = false;
}

// An earlier search is ended first, so one object can run several searches in turn.
BOOL CFileFind::FindFile(LPCTSTR pstrName, DWORD)
{
    Close();
    CString strName = (pstrName == nullptr || *pstrName == '\0') ? CString("*.*") : CString(pstrName);
    m_hFind = ::FindFirstFileA(strName, &m_next);
    if (m_hFind == INVALID_HANDLE_VALUE)
        return FALSE;
    m_bHasNext = true;
    // The root is the folder part of the full name searched.
    char szFull[MAX_PATH * 2] = {};
    LPSTR pszFilePart = nullptr;
    // The file part points into szFull, so ending the string there keeps the folder and its
    // backslash: "C:\logs\*.txt" leaves "C:\logs\". It is null when the name ends in a backslash,
    // and the folder then comes from the name as given.
    if (::GetFullPathNameA(strName, static_cast<DWORD>(sizeof(szFull)), szFull, &pszFilePart) != 0 &&
        pszFilePart != nullptr)
        *pszFilePart = '\0';
    else
    {
        const int nSlash = strName.ReverseFind('\\');
        lstrcpynA(szFull, nSlash >= 0 ? static_cast<LPCSTR>(strName.Left(nSlash + 1)) : "",
                  static_cast<int>(sizeof(szFull)));
    }
    m_strRoot = szFull;
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    // Calling again after the last match also lands here and leaves that match current.
    if (m_hFind == INVALID_HANDLE_VALUE || !m_bHasNext)
        return FALSE;
    m_found = m_next;
    m_bHasFound = true;
    m_bHasNext = ::FindNextFileA(m_hFind, &m_next) != FALSE;
    return m_bHasNext ? TRUE : FALSE;
}

ULONGLONG CFileFind::GetLength() const
{
    if (!m_bHasFound)
        return 0;
    // The cast comes before the shift because a 32-bit value cannot be shifted by 32. High 1 and
    // low 5 give 4294967301.
    return (static_cast<ULONGLONG>(m_found.nFileSizeHigh) << 32) | m_found.nFileSizeLow;
}

CString CFileFind::GetFileName() const
{
    return m_bHasFound ? CString(m_found.cFileName) : CString();
}

CString CFileFind::GetFilePath() const
{
    return m_bHasFound ? m_strRoot + m_found.cFileName : CString();
}

CString CFileFind::GetRoot() const
{
    return m_bHasFound ? m_strRoot : CString();
}

BOOL CFileFind::GetLastWriteTime(FILETIME* pTimeStamp) const
{
    if (!m_bHasFound || pTimeStamp == nullptr)
        return FALSE;
    *pTimeStamp = m_found.ftLastWriteTime;
    return TRUE;
}

BOOL CFileFind::GetLastAccessTime(FILETIME* pTimeStamp) const
{
    if (!m_bHasFound || pTimeStamp == nullptr)
        return FALSE;
    *pTimeStamp = m_found.ftLastAccessTime;
    return TRUE;
}

BOOL CFileFind::GetCreationTime(FILETIME* pTimeStamp) const
{
    if (!m_bHasFound || pTimeStamp == nullptr)
        return FALSE;
    *pTimeStamp = m_found.ftCreationTime;
    return TRUE;
}

BOOL CFileFind::GetLastWriteTime(CTime& refTime) const
{
    if (!m_bHasFound)
        return FALSE;
    refTime = CTime(m_found.ftLastWriteTime);
    return TRUE;
}

BOOL CFileFind::GetLastAccessTime(CTime& refTime) const
{
    if (!m_bHasFound)
        return FALSE;
    refTime = CTime(m_found.ftLastAccessTime);
    return TRUE;
}

BOOL CFileFind::GetCreationTime(CTime& refTime) const
{
    if (!m_bHasFound)
        return FALSE;
    refTime = CTime(m_found.ftCreationTime);
    return TRUE;
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const
{
    return m_bHasFound && (m_found.dwFileAttributes & dwMask) != 0 ? TRUE : FALSE;
}

BOOL CFileFind::IsDots() const
{
    if (!m_bHasFound || !IsDirectory())
        return FALSE;
    // The tests for the terminator let "." and ".." through but not a folder named ".git".
    const char* p = m_found.cFileName;
    return (p[0] == '.' && (p[1] == '\0' || (p[1] == '.' && p[2] == '\0'))) ? TRUE : FALSE;
}
