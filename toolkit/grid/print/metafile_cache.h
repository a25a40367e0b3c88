// CExtPPVW_MetafileCache: the rendered pages of a printable window, one
// metafile per page, kept between their rendering and their playback by the
// print job and the preview.
//
// In temporary-file mode (the default) every page is a file in the
// temporary folder, loaded only while somebody draws it (GetPage ...
// ReleasePage, counted per page); in memory mode the store owns the page
// handles. Enhanced metafiles are the default format; old-style metafiles
// are handled throughout (a page handle is then an HMETAFILE).
//
// The store owns every handle SetPage is given, also one it refuses (the
// handle is then deleted at once), and RemoveAllPages leaves nothing
// loaded: page files, loaded handles and stored handles all go.
#pragma once

#include "framework/framework.h"

#include <map>
#include <vector>

class CExtPPVW_MetafileCache
{
public:
    // Bits of m_nMfcModeFlags.
    enum : BYTE
    {
        MFC_MODE_TEMP_FILES = 0x01,
        MFC_MODE_COLLECTING = 0x02,
        // Temporary-file mode is wanted but this rendering has no temporary
        // folder: the pages are kept in memory until RemoveAllPages.
        MFC_MODE_TEMP_FILES_SUSPENDED = 0x04,
    };
    // Bits of m_nMfcFormatFlags.
    enum : BYTE
    {
        MFC_FORMAT_ENHANCED = 0x01,
    };

    CExtPPVW_MetafileCache();
    virtual ~CExtPPVW_MetafileCache();
    CExtPPVW_MetafileCache(const CExtPPVW_MetafileCache&) = delete;
    CExtPPVW_MetafileCache& operator=(const CExtPPVW_MetafileCache&) = delete;

    virtual bool IsCollecting() const;
    virtual bool IsTempFileMode() const;
    // Only while not collecting and without pages.
    virtual void SetTempFileMode(bool bOn);
    virtual void RemoveAllPages();
    virtual int GetPageCount() const;
    // The page's metafile (HENHMETAFILE or HMETAFILE), loaded from its file
    // in temporary-file mode; every answer that is not null is given back
    // with one ReleasePage. Null while collecting.
    virtual HANDLE GetPage(int nIndex);
    virtual bool ReleasePage(int nIndex);
    // Sizes the store to nCount empty pages; fails while collecting or while
    // the store holds any entry.
    virtual bool BeginCollect(int nCount);
    // Takes hMetafile (a closed metafile of the store's format) as page
    // nIndex, whose file is lpszFileName in temporary-file mode. The handle
    // is the store's whatever the answer: refused, it is deleted.
    virtual bool SetPage(int nIndex, HANDLE hMetafile, LPCTSTR lpszFileName);
    // Ends collecting; without bKeep every page goes.
    virtual void EndCollect(bool bKeep);

    bool IsEnhancedFormat() const { return (m_nMfcFormatFlags & MFC_FORMAT_ENHANCED) != 0; }
    // Old-style metafiles (bEnhanced false) or enhanced ones; only while not
    // collecting and without pages.
    void SetEnhancedFormat(bool bEnhanced);

    // The temporary folder with a trailing backslash, or ".\\" when the
    // system gives none.
    static CString GetTempFolderPath();
    // A new file name for page nPage in the temporary folder:
    // "<folder><process>-<thread>-<this>-<uuid>-<page>.Metafile".
    CString MakeMetafilePath(int nPage) const;
    // When temporary-file mode is on but the system gives no temporary
    // folder, the pages of the coming rendering are kept in memory instead
    // (never in whatever the current folder is); temporary-file mode comes
    // back with the next RemoveAllPages. Only while empty.
    void AvoidCurrentFolder();

    // The system's temporary-path query (GetTempPathA); a test replaces it.
    static DWORD(WINAPI* g_pfnGetTempPath)(DWORD nBufferLength, LPSTR lpBuffer);

    // Deletes a metafile handle of the given format.
    static void DeleteMetafileHandle(HANDLE hMetafile, bool bEnhanced);

protected:
    BYTE m_nMfcModeFlags;
    std::vector<HANDLE> m_arrMfcHandles;
    std::vector<CString> m_arrMfcFileNames;
    std::map<int, int> m_mapMfcUseCounts;
    std::map<int, HANDLE> m_mapMfcLoaded;
    BYTE m_nMfcFormatFlags;
};
