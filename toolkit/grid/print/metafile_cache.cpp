/*
 * Stores one metafile per page in one of two vectors: file names in temporary-file mode, handles
 * in memory mode. The mode flag picks the vector, so mode and format can only change while the
 * store is empty and not collecting. A rendering runs BeginCollect, SetPage for the pages, then
 * EndCollect, and pages can be read only after that. In file mode GetPage loads a page on first
 * use and counts its users, and the matching ReleasePage unloads it at zero.
 */
#include "toolkit/grid/print/metafile_cache.h"

#include <objbase.h>

#include <cstdio>

DWORD(WINAPI* CExtPPVW_MetafileCache::g_pfnGetTempPath)(DWORD, LPSTR) = &::GetTempPathA;

CExtPPVW_MetafileCache::CExtPPVW_MetafileCache()
    : m_nMfcModeFlags(MFC_MODE_TEMP_FILES), m_nMfcFormatFlags(MFC_FORMAT_ENHANCED)
{}

CExtPPVW_MetafileCache::~CExtPPVW_MetafileCache()
{
    // The qualified name states which version runs: during destruction a derived class's override
    // is already out of reach.
    CExtPPVW_MetafileCache::RemoveAllPages();
}

bool CExtPPVW_MetafileCache::IsCollecting() const
{
    return (m_nMfcModeFlags & MFC_MODE_COLLECTING) != 0;
}

bool CExtPPVW_MetafileCache::IsTempFileMode() const
{
    return (m_nMfcModeFlags & MFC_MODE_TEMP_FILES) != 0;
}

void CExtPPVW_MetafileCache::SetTempFileMode(bool bOn)
{
    // The page count is read from the vector of the current mode, so a switch with pages present
    // would hide them and leave them behind.
    if (IsCollecting() || GetPageCount() != 0)
        return;
    // The suspended bit goes too. Otherwise the next RemoveAllPages would turn file mode on again
    // after a caller had switched it off.
    m_nMfcModeFlags &= static_cast<BYTE>(~(MFC_MODE_TEMP_FILES | MFC_MODE_TEMP_FILES_SUSPENDED));
    if (bOn)
        m_nMfcModeFlags |= MFC_MODE_TEMP_FILES;
}

void CExtPPVW_MetafileCache::SetEnhancedFormat(bool bEnhanced)
{
    // One format bit describes every stored handle and file, and it selects the delete and load
    // calls. It must not change while pages exist.
    if (IsCollecting() || GetPageCount() != 0)
        return;
    m_nMfcFormatFlags = bEnhanced ? static_cast<BYTE>(m_nMfcFormatFlags | MFC_FORMAT_ENHANCED)
                                  : static_cast<BYTE>(m_nMfcFormatFlags & ~MFC_FORMAT_ENHANCED);
}

void CExtPPVW_MetafileCache::DeleteMetafileHandle(HANDLE hMetafile, bool bEnhanced)
{
    if (hMetafile == nullptr)
        return;
    if (bEnhanced)
        ::DeleteEnhMetaFile(static_cast<HENHMETAFILE>(hMetafile));
    else
        ::DeleteMetaFile(static_cast<HMETAFILE>(hMetafile));
}

void CExtPPVW_MetafileCache::RemoveAllPages()
{
    // Loaded handles are deleted before their files, then the handles of memory mode. Both vectors
    // are emptied whatever the mode is, and calling this on an empty store is harmless.
    const bool bEnhanced = IsEnhancedFormat();
    // Pages still loaded (in use) go too: their files are about to vanish.
    for (const auto& entry : m_mapMfcLoaded)
        DeleteMetafileHandle(entry.second, bEnhanced);
    m_mapMfcLoaded.clear();
    m_mapMfcUseCounts.clear();
    for (const CString& strName : m_arrMfcFileNames)
        if (!strName.IsEmpty())
            ::DeleteFileA(strName);
    m_arrMfcFileNames.clear();
    for (HANDLE hMetafile : m_arrMfcHandles)
        DeleteMetafileHandle(hMetafile, bEnhanced);
    m_arrMfcHandles.clear();
    // Ends the switch made by AvoidCurrentFolder. It has to wait until the handles are gone,
    // because file mode counts the other vector.
    if ((m_nMfcModeFlags & MFC_MODE_TEMP_FILES_SUSPENDED) != 0)
        m_nMfcModeFlags = static_cast<BYTE>((m_nMfcModeFlags & ~MFC_MODE_TEMP_FILES_SUSPENDED) | MFC_MODE_TEMP_FILES);
}

int CExtPPVW_MetafileCache::GetPageCount() const
{
    return static_cast<int>(IsTempFileMode() ? m_arrMfcFileNames.size() : m_arrMfcHandles.size());
}

HANDLE CExtPPVW_MetafileCache::GetPage(int nIndex)
{
    if (IsCollecting() || nIndex < 0 || nIndex >= GetPageCount())
        return nullptr;
    // Memory mode hands out the store's own handle without counting. The caller must not delete
    // it, and it is null for a page that was never set.
    if (!IsTempFileMode())
        return m_arrMfcHandles[static_cast<size_t>(nIndex)];
    // The use counts and the loaded handles always have the same keys: both entries are made
    // together on the first load and removed together on the last release.
    const auto it = m_mapMfcUseCounts.find(nIndex);
    if (it != m_mapMfcUseCounts.end())
    {
        ++it->second;
        return m_mapMfcLoaded[nIndex];
    }
    const CString& strName = m_arrMfcFileNames[static_cast<size_t>(nIndex)];
    // An empty name marks a slot that was sized by BeginCollect but never filled.
    if (strName.IsEmpty())
        return nullptr;
    HANDLE hMetafile = IsEnhancedFormat() ? static_cast<HANDLE>(::GetEnhMetaFileA(strName))
                                          : static_cast<HANDLE>(::GetMetaFileA(strName));
    if (hMetafile == nullptr)
        return nullptr;
    // Counted only after a successful load, so a null answer needs no release. Two GetPage calls
    // for page 3 give the same handle with count 2, and the second ReleasePage deletes it.
    m_mapMfcUseCounts[nIndex] = 1;
    m_mapMfcLoaded[nIndex] = hMetafile;
    return hMetafile;
}

bool CExtPPVW_MetafileCache::ReleasePage(int nIndex)
{
    if (IsCollecting() || nIndex < 0 || nIndex >= GetPageCount())
        return false;
    if (!IsTempFileMode())
        return true;
    const auto it = m_mapMfcUseCounts.find(nIndex);
    // A release without a matching GetPage is refused instead of taking the count below zero.
    if (it == m_mapMfcUseCounts.end())
        return false;
    if (--it->second <= 0)
    {
        m_mapMfcUseCounts.erase(it);
        const auto itLoaded = m_mapMfcLoaded.find(nIndex);
        if (itLoaded != m_mapMfcLoaded.end())
        {
            DeleteMetafileHandle(itLoaded->second, IsEnhancedFormat());
            m_mapMfcLoaded.erase(itLoaded);
        }
    }
    return true;
}

bool CExtPPVW_MetafileCache::BeginCollect(int nCount)
{
    // Both vectors must be empty, not only the one of the current mode. A count of 0 is accepted
    // and starts a collection without pages.
    if (IsCollecting() || !m_arrMfcHandles.empty() || !m_arrMfcFileNames.empty() || nCount < 0)
        return false;
    try
    {
        if (IsTempFileMode())
            m_arrMfcFileNames.assign(static_cast<size_t>(nCount), CString());
        else
            m_arrMfcHandles.assign(static_cast<size_t>(nCount), nullptr);
    }
    catch (...)
    {
        // An allocation failure leaves the store empty and not collecting, so the caller has no
        // EndCollect to make.
        m_arrMfcFileNames.clear();
        m_arrMfcHandles.clear();
        return false;
    }
    m_nMfcModeFlags |= MFC_MODE_COLLECTING;
    return true;
}

bool CExtPPVW_MetafileCache::SetPage(int nIndex, HANDLE hMetafile, LPCTSTR lpszFileName)
{
    if (hMetafile == nullptr)
        return false;
    const bool bEnhanced = IsEnhancedFormat();
    // This check comes before the slot is touched. The handle is deleted on refusal, so the caller
    // must not use it after the call in either case.
    if (!IsCollecting() || nIndex < 0 || nIndex >= GetPageCount())
    {
        DeleteMetafileHandle(hMetafile, bEnhanced);
        return false;
    }
    if (IsTempFileMode())
    {
        // The page lives in its file.
        DeleteMetafileHandle(hMetafile, bEnhanced);
        if (lpszFileName == nullptr || *lpszFileName == '\0')
            return false;
        m_arrMfcFileNames[static_cast<size_t>(nIndex)] = lpszFileName;
        return true;
    }
    HANDLE& hEntry = m_arrMfcHandles[static_cast<size_t>(nIndex)];
    // A slot in memory mode can be filled once. A second handle for the same page is dropped and
    // the first one stays.
    if (hEntry != nullptr)
    {
        DeleteMetafileHandle(hMetafile, bEnhanced);
        return false;
    }
    hEntry = hMetafile;
    return true;
}

void CExtPPVW_MetafileCache::EndCollect(bool bKeep)
{
    // The collecting bit is cleared first, so kept pages become readable at once.
    m_nMfcModeFlags &= static_cast<BYTE>(~MFC_MODE_COLLECTING);
    if (!bKeep)
        RemoveAllPages();
}

CString CExtPPVW_MetafileCache::GetTempFolderPath()
{
    char szPath[MAX_PATH + 1] = {};
    const DWORD nLength = g_pfnGetTempPath != nullptr ? g_pfnGetTempPath(MAX_PATH + 1, szPath) : 0;
    // GetTempPath returns the needed length when the buffer is too small. A value above MAX_PATH
    // therefore means that the buffer holds no usable path.
    if (nLength == 0 || nLength > MAX_PATH || szPath[0] == '\0')
        return CString(".\\");
    CString strPath(szPath);
    if (strPath[strPath.GetLength() - 1] != '\\')
        strPath += '\\';
    return strPath;
}

CString CExtPPVW_MetafileCache::MakeMetafilePath(int nPage) const
{
    GUID guid = {};
    ::CoCreateGuid(&guid);
    char szUuid[40] = {};
    // The text takes 36 characters and a terminator, which fits the 40 bytes.
    std::snprintf(szUuid, sizeof(szUuid), "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                  guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    CString strPath;
    strPath.Format("%s%d-%d-%p-%s-%d.Metafile", static_cast<LPCTSTR>(GetTempFolderPath()),
                   static_cast<int>(::GetCurrentProcessId()), static_cast<int>(::GetCurrentThreadId()),
                   static_cast<const void*>(this), szUuid, nPage);
    return strPath;
}

void CExtPPVW_MetafileCache::AvoidCurrentFolder()
{
    if (!IsTempFileMode() || IsCollecting() || GetPageCount() != 0)
        return;
    // GetTempFolderPath gives ".\\" when the query fails, and that text is the signal here. Must
    // run before BeginCollect, which chooses the vector to size by the mode.
    if (GetTempFolderPath() != ".\\")
        return;
    m_nMfcModeFlags = static_cast<BYTE>((m_nMfcModeFlags & ~MFC_MODE_TEMP_FILES) | MFC_MODE_TEMP_FILES_SUSPENDED);
}
