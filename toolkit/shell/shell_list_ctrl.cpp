#include "toolkit/shell/shell_list_ctrl.h"

#include "framework/file_find.h"

#include "toolkit/shell/shell_messages.h"
#include "toolkit/shell/shell_services.h"

#include <shlwapi.h>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CExtShellListCtrl, CExtListCtrl)

UINT CExtShellListCtrl::g_nMsgShellLocationChanged = ::RegisterWindowMessageA(ext_msg_name::kShellListLocationChanged);

namespace {

// The attributes a row keeps (CExtShellItemData::kAttributesMask).
constexpr ULONG kListRowAttributes = 0x720F0000;
// SHGDN_INCLUDE_NONFILESYS (0x2000) with SHGDN_FORPARSING, and with
// SHGDN_INFOLDER.
constexpr DWORD kLongNameFlags = 0xA000;
constexpr DWORD kShortNameFlags = 0x2001;
constexpr UINT kSmallIconFlags = SHGFI_SYSICONINDEX | SHGFI_PIDL | SHGFI_SMALLICON;

int ListSystemIconIndex(LPCITEMIDLIST pidl, UINT nFlags = kSmallIconFlags)
{
    SHFILEINFOA sfi = {};
    if (::SHGetFileInfoA(reinterpret_cast<LPCSTR>(pidl), 0, &sfi, sizeof(sfi), nFlags) == 0)
        return 0;
    return sfi.iIcon;
}

// A display name of the item in the folder, converted with the thread's
// ANSI code page; empty on failure.
CString ListDisplayNameOf(IShellFolder* pFolder, LPCITEMIDLIST pidlRelative, DWORD dwFlags)
{
    if (pFolder == nullptr || pidlRelative == nullptr)
        return CString();
    STRRET strret = {};
    if (FAILED(pFolder->GetDisplayNameOf(pidlRelative, dwFlags, &strret)))
        return CString();
    char szText[MAX_PATH * 2] = {};
    if (FAILED(::StrRetToBufA(&strret, pidlRelative, szText, static_cast<UINT>(sizeof(szText)))))
        return CString();
    return CString(szText);
}

// "::{...}" or "{...}": a shell namespace id, not a file name.
bool ListIsNamespaceId(const CString& str)
{
    const int n = str.GetLength();
    if (n > 4 && str[0] == ':' && str[1] == ':' && str[2] == '{' && str[n - 1] == '}')
        return true;
    return n > 2 && str[0] == '{' && str[n - 1] == '}';
}

// The bytes of an item-id list's records, the key of the update fill's
// look-up table.
std::string ListRelativeIdKey(LPCITEMIDLIST pidl)
{
    const UINT nSize = PidlGetDataSize(pidl);
    return nSize == 0 ? std::string() : std::string(reinterpret_cast<const char*>(pidl), nSize);
}

bool ListSpecialFolder(HWND hWnd, int nFolder, CExtPIDL& pidl)
{
    return pidl.SetSpecialFolder(hWnd, nFolder);
}

// An item's attributes asked of the folder being filled, which holds it:
// CExtPIDL::GetAttributesOf binds the parent from the desktop on every call,
// which under Wine costs more the larger the folder. Items at most two
// levels below the desktop (drive roots among them, whose floppy rule
// CExtPIDL keeps) are asked as before.
ULONG ListAttributesOf(IShellFolder* pFolder, LPCITEMIDLIST pidlRelative, const CExtPIDL& pidlAbsolute, ULONG nMask)
{
    if (pFolder == nullptr || pidlRelative == nullptr || PidlGetCount(pidlAbsolute) <= 2)
        return pidlAbsolute.GetAttributesOf(nMask);
    ULONG nAttributes = nMask;
    return FAILED(pFolder->GetAttributesOf(1, &pidlRelative, &nAttributes)) ? 0 : nAttributes;
}

// The file-system path of an item of the folder being filled, asked of that
// folder: SHGetPathFromIDList binds the parent from the desktop on every
// call, which under Wine costs more the larger the folder. Empty for items
// outside the file system, as SHGetPathFromIDList answers; the few whose
// parsing name is no path are asked as before.
CString ListPathOf(IShellFolder* pFolder, LPCITEMIDLIST pidlRelative, const CExtPIDL& pidlAbsolute, DWORD dwAttributes)
{
    if ((dwAttributes & SFGAO_FILESYSTEM) == 0)
        return CString();
    const CString strPath = ListDisplayNameOf(pFolder, pidlRelative, SHGDN_FORPARSING);
    const bool bPath = strPath.GetLength() >= 3 &&
                       ((strPath[1] == ':' && strPath[2] == '\\') || (strPath[0] == '\\' && strPath[1] == '\\'));
    return bPath ? strPath : pidlAbsolute.GetPath();
}

// The look-up key of a path in the folder's one-pass file table.
std::string ListPathKey(const CString& strPath)
{
    std::string strKey(static_cast<LPCSTR>(strPath), static_cast<size_t>(strPath.GetLength()));
    if (!strKey.empty())
        ::CharLowerBuffA(&strKey[0], static_cast<DWORD>(strKey.size()));
    return strKey;
}

} // namespace

// ---- the row record ------------------------------------------------------------------------------

CExtShellListItemData::CExtShellListItemData()
    : m_bFileFound(false), m_nFileSize(0), m_ftLastWrite(), m_ftCreation(), m_ftLastAccess(), m_dwFileAttributes(0),
      m_nSortRow(-1)
{}

void CExtShellListItemData::SetFileData(const CFileFind* pFinder)
{
    m_bFileFound = pFinder != nullptr;
    m_nFileSize = 0;
    m_ftLastWrite = m_ftCreation = m_ftLastAccess = FILETIME();
    m_dwFileAttributes = 0;
    if (pFinder == nullptr)
        return;
    m_nFileSize = pFinder->GetLength();
    pFinder->GetLastWriteTime(&m_ftLastWrite);
    pFinder->GetCreationTime(&m_ftCreation);
    pFinder->GetLastAccessTime(&m_ftLastAccess);
    static const DWORD arrBits[] = {FILE_ATTRIBUTE_ARCHIVE,  FILE_ATTRIBUTE_COMPRESSED, FILE_ATTRIBUTE_HIDDEN,
                                    FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_SYSTEM,     FILE_ATTRIBUTE_DIRECTORY};
    for (DWORD dwBit : arrBits)
        if (pFinder->MatchesMask(dwBit))
            m_dwFileAttributes |= dwBit;
}

void CExtShellListItemData::SetFileData(const WIN32_FIND_DATAA& data)
{
    m_bFileFound = true;
    m_nFileSize = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    m_ftLastWrite = data.ftLastWriteTime;
    m_ftCreation = data.ftCreationTime;
    m_ftLastAccess = data.ftLastAccessTime;
    m_dwFileAttributes =
        data.dwFileAttributes & (FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_COMPRESSED | FILE_ATTRIBUTE_HIDDEN |
                                 FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY);
}

// ---- construction --------------------------------------------------------------------------------

CExtShellListCtrl::CExtShellListCtrl()
    : m_nState(__STATE_SHOW_DATE | __STATE_SHOW_TIME), m_nHourMode(0), m_nDateParts(0x5F), m_listMasks(10),
      m_pCurrentFolder(nullptr), m_nOptions(0xBC), m_dwAllowedAttributes(0x50000000), m_dwRequiredAttributes(0),
      m_dwExcludedAttributes(0), m_nRootFilter(0x01), m_bRowLookUpValid(false), m_bMarkSeen(false),
      m_bFallingBack(false), m_nInBitBucket(-1)
{
    for (int nId = __COLUMN_NAME; nId >= __COLUMN_ATTRIBUTES; --nId)
        m_arrColumnIds.push_back(nId);
}

CExtShellListCtrl::~CExtShellListCtrl()
{
    // The watch worker asks this object for its path and window.
    WatchStop();
    SetCurrentFolderInterface(nullptr);
    m_pidlCurrent.Empty();
    // Rows whose window went without their notifications reaching the list.
    DeleteAllRecords();
}

CString CExtShellListCtrl::GetPath() const
{
    m_csWatchPath.Lock();
    const CString strPath(m_strWatchPath.GetString());
    m_csWatchPath.Unlock();
    return strPath;
}

void CExtShellListCtrl::PreSubclassWindow()
{
    m_nState &= ~(__STATE_FILLING | __STATE_MENU_TRACKING);
    CExtListCtrl::PreSubclassWindow();
    ModifyStyle(0, LVS_SHAREIMAGELISTS);
    // A window being created has no list-view data yet: the lists and
    // columns follow its WM_CREATE.
    if (::SendMessageA(m_hWnd, LVM_GETHEADER, 0, 0) != 0)
        SetUpListView();
}

void CExtShellListCtrl::SetUpListView()
{
    if (CExtShellBase::GetSmallImageList().GetSafeHandle() != nullptr)
        ::SendMessageA(m_hWnd, LVM_SETIMAGELIST, LVSIL_SMALL,
                       reinterpret_cast<LPARAM>(CExtShellBase::GetSmallImageList().GetSafeHandle()));
    if (CExtShellBase::GetLargeImageList().GetSafeHandle() != nullptr)
        ::SendMessageA(m_hWnd, LVM_SETIMAGELIST, LVSIL_NORMAL,
                       reinterpret_cast<LPARAM>(CExtShellBase::GetLargeImageList().GetSafeHandle()));
    InsertColumns();
}

void CExtShellListCtrl::PostNcDestroy()
{
    m_nState &= ~(__STATE_FILLING | __STATE_MENU_TRACKING);
    WatchStop();
    SetCurrentFolderInterface(nullptr);
    m_pidlCurrent.Empty();
    DeleteAllRecords();
    CExtListCtrl::PostNcDestroy();
}

void CExtShellListCtrl::SetCurrentFolderInterface(IShellFolder* pFolder)
{
    if (pFolder != nullptr)
        pFolder->AddRef();
    if (m_pCurrentFolder != nullptr)
        m_pCurrentFolder->Release();
    m_pCurrentFolder = pFolder;
}

// ---- records -------------------------------------------------------------------------------------

CExtShellListItemData* CExtShellListCtrl::NewRecord()
{
    auto* pData = new CExtShellListItemData;
    m_setRecords.insert(pData);
    return pData;
}

void CExtShellListCtrl::DeleteAllRecords()
{
    std::unordered_set<const CExtShellItemData*> setRecords;
    setRecords.swap(m_setRecords);
    for (const CExtShellItemData* pData : setRecords)
        delete pData;
    m_mapRowLookUp.clear();
    m_bRowLookUpValid = false;
}

bool CExtShellListCtrl::OnDeleteItem(NMLISTVIEW* pNMLV)
{
    m_bRowLookUpValid = false;
    auto* pData = reinterpret_cast<CExtShellItemData*>(pNMLV->lParam);
    if (pData != nullptr && m_setRecords.erase(pData) != 0)
        delete pData;
    if (m_hWnd != nullptr && pNMLV->iItem >= 0)
    {
        LVITEMA lvi = {};
        lvi.mask = LVIF_PARAM;
        lvi.iItem = pNMLV->iItem;
        lvi.lParam = 0;
        ::SendMessageA(m_hWnd, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&lvi));
    }
    return true;
}

void CExtShellListCtrl::OnDeleteAllItems()
{
    DeleteAllRecords();
}

CExtShellItemData* CExtShellListCtrl::GetItemRecord(int nRow) const
{
    if (m_hWnd == nullptr || nRow < 0 || nRow >= GetItemCount())
        return nullptr;
    auto* pData = reinterpret_cast<CExtShellItemData*>(GetItemData(nRow));
    return (pData != nullptr && m_setRecords.count(pData) != 0) ? pData : nullptr;
}

// ---- masks ---------------------------------------------------------------------------------------

void CExtShellListCtrl::GetMasks(CStringList& listMasks) const
{
    listMasks.RemoveAll();
    listMasks.AddTail(const_cast<CStringList*>(&m_listMasks));
}

void CExtShellListCtrl::SetMasks(const CStringList& listMasks)
{
    if (listMasks.IsEmpty())
        return;
    m_listMasks.RemoveAll();
    for (POSITION pos = listMasks.GetHeadPosition(); pos != nullptr;)
    {
        CString strMask = listMasks.GetNext(pos);
        strMask.MakeLower();
        m_listMasks.AddTail(strMask);
    }
}

bool CExtShellListCtrl::MatchesMasks(LPCITEMIDLIST pidlAbsolute) const
{
    if (m_listMasks.IsEmpty())
        return false;
    for (POSITION pos = m_listMasks.GetHeadPosition(); pos != nullptr;)
        if (m_listMasks.GetNext(pos) == "*.*")
            return true;
    CString strPath = CExtPIDL(pidlAbsolute).GetPath();
    const int nSlash = strPath.ReverseFind('\\');
    CString strName = nSlash >= 0 ? strPath.Mid(nSlash + 1) : strPath;
    if (strName.IsEmpty())
        return false;
    strName.MakeLower();
    for (POSITION pos = m_listMasks.GetHeadPosition(); pos != nullptr;)
    {
        const CString& strMask = m_listMasks.GetNext(pos);
        if (!strMask.IsEmpty() && ::PathMatchSpecA(strName, strMask))
            return true;
    }
    return false;
}

// ---- filling -------------------------------------------------------------------------------------

bool CExtShellListCtrl::FillFromFolderInterface(IShellFolder* pFolder)
{
    if (pFolder == nullptr || m_hWnd == nullptr)
        return false;
    IEnumIDList* pEnum = nullptr;
    SetRedraw(FALSE);
    const HRESULT hr = pFolder->EnumObjects(m_hWnd, SHCONTF_FOLDERS, &pEnum);
    bool bResult = false;
    if (hr == S_OK && pEnum != nullptr)
    {
        LPITEMIDLIST pidlItem = nullptr;
        ULONG nFetched = 0;
        if (pEnum->Next(1, &pidlItem, &nFetched) == S_OK && pidlItem != nullptr)
        {
            CExtPIDL pidlParent(pidlItem);
            PidlRemoveLast(pidlParent.GetPtr());
            ::CoTaskMemFree(pidlItem);
            SetRedraw(TRUE);
            bResult = FillFromPIDL(pidlParent, true, nullptr);
        }
        pEnum->Release();
    }
    SetRedraw(TRUE);
    return bResult;
}

bool CExtShellListCtrl::FillFromPIDL(LPCITEMIDLIST pidl, bool bFull, CExtShellItemData* pFolderItem)
{
    if ((m_nState & __STATE_FILLING) != 0)
        return false;
    m_nState |= __STATE_FILLING;

    IShellFolder* pDesktop = CExtShellBase::GetDesktopFolder();
    IShellFolder* pFolder = nullptr;
    if (pDesktop != nullptr && pidl != nullptr && !PidlIsEmpty(pidl))
        pDesktop->BindToObject(pidl, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&pFolder));
    if (pFolder == nullptr && pDesktop != nullptr)
    {
        pFolder = pDesktop;
        pFolder->AddRef();
    }
    // The folder item's parent folder is held while the list fills.
    IShellFolder* pHeldParent = pFolderItem != nullptr ? pFolderItem->m_pidl.GetParentFolder() : nullptr;
    SetCurrentFolderInterface(pFolder);
    if (pFolder != nullptr)
        pFolder->Release();
    pFolder = m_pCurrentFolder;

    CExtPIDL pidlOld(m_pidlCurrent);
    m_nInBitBucket = -1;
    ForgetFillTables();
    if (pidl != m_pidlCurrent.GetPtr())
    {
        if (pidl != nullptr)
            m_pidlCurrent.Assign(CExtPIDL(pidl));
        else
            m_pidlCurrent.Empty();
    }

    const bool bFoldersFirst = (m_nOptions & __OPT_FOLDERS_FIRST) != 0;
    const bool bShowFiles = (m_nOptions & __OPT_SHOW_FILES) != 0;
    CExtPIDL pidlDrives, pidlNetwork, pidlConnections;
    ListSpecialFolder(m_hWnd, CSIDL_DRIVES, pidlDrives);
    ListSpecialFolder(m_hWnd, CSIDL_NETWORK, pidlNetwork);
    ListSpecialFolder(m_hWnd, CSIDL_CONNECTIONS, pidlConnections);
    const bool bSpecialRoot =
        pidl != nullptr && ((pidlDrives.GetPtr() != nullptr && pidlDrives.IsEqual(pidl)) ||
                            (pidlNetwork.GetPtr() != nullptr && pidlNetwork.IsEqual(pidl)) ||
                            (pidlConnections.GetPtr() != nullptr && pidlConnections.IsEqual(pidl)));

    const DWORD dwHidden = (m_dwAllowedAttributes & SFGAO_HIDDEN) != 0 ? SHCONTF_INCLUDEHIDDEN : 0;
    const DWORD dwFirst = bFoldersFirst ? SHCONTF_FOLDERS : (bShowFiles ? SHCONTF_NONFOLDERS : SHCONTF_FOLDERS);
    const DWORD dwSecond = bFoldersFirst ? SHCONTF_NONFOLDERS : SHCONTF_FOLDERS;
    IEnumIDList* pEnum1 = nullptr;
    IEnumIDList* pEnum2 = nullptr;
    bool bEnumerated =
        pFolder != nullptr && pFolder->EnumObjects(m_hWnd, dwFirst | dwHidden, &pEnum1) == S_OK && pEnum1 != nullptr;
    if (bEnumerated && bShowFiles && pFolder->EnumObjects(m_hWnd, dwSecond | dwHidden, &pEnum2) != S_OK)
        bEnumerated = false;

    if (!bEnumerated)
    {
        if (pEnum1 != nullptr)
            pEnum1->Release();
        if (pEnum2 != nullptr)
            pEnum2->Release();
        if (pHeldParent != nullptr)
            pHeldParent->Release();
        m_nState &= ~__STATE_FILLING;
        if (m_bFallingBack)
        {
            // The folder gone back to cannot be listed either: the list ends
            // empty, with no folder.
            if (m_hWnd != nullptr)
                DeleteAllItems();
            SetCurrentFolderInterface(nullptr);
            m_pidlCurrent.Empty();
            return false;
        }
        m_pidlCurrent = pidlOld;
        m_bFallingBack = true;
        FillFromPIDL(m_pidlCurrent.GetPtr(), true, nullptr);
        m_bFallingBack = false;
        return false;
    }

    SetRedraw(FALSE);
    if (bFull)
        DeleteAllItems();
    else
    {
        // The enumeration is the one pass over the folder: the rows whose
        // items it does not give again vanished and go after it, without
        // parsing every row's path first.
        m_setSeen.clear();
        m_bMarkSeen = true;
    }
    m_bRowLookUpValid = false;

    int nRow = 0;
    if (!bFull)
        nRow = GetItemCount();
    else if (pidl != nullptr && pDesktop != nullptr &&
             static_cast<short>(HRESULT_CODE(pDesktop->CompareIDs(0, pidl, CExtShellBase::GetDesktopPidl()))) != 0)
    {
        if ((m_nOptions & __OPT_DESKTOP_ENTRY) != 0)
        {
            AddRootEntry();
            ++nRow;
        }
        if ((m_nOptions & __OPT_PARENT_ENTRY) != 0)
        {
            AddParentEntry(m_pidlCurrent, false);
            ++nRow;
        }
    }

    pFolder->AddRef();
    const bool bFilled =
        FillFromEnumerator(pEnum1, pFolder, pFolder, nRow, bSpecialRoot, !bFull, dwFirst == SHCONTF_NONFOLDERS, false);
    if (bFilled && pEnum2 != nullptr)
    {
        if (!bFull)
            nRow = GetItemCount();
        pFolder->AddRef();
        FillFromEnumerator(pEnum2, pFolder, pFolder, nRow, bSpecialRoot, !bFull, dwSecond == SHCONTF_NONFOLDERS, false);
    }
    if (!bFull)
    {
        m_bMarkSeen = false;
        if (bFilled)
            RemoveUnseenRows();
        m_setSeen.clear();
    }
    m_mapRowLookUp.clear();
    m_mapRowNames.clear();
    m_bRowLookUpValid = false;

    ForgetFillTables();
    ResortItems();
    SetRedraw(TRUE);
    pEnum1->Release();
    if (pEnum2 != nullptr)
        pEnum2->Release();
    if (pHeldParent != nullptr)
        pHeldParent->Release();
    m_nState &= ~__STATE_FILLING;

    if (!bFilled || !IsPIDLAccessible(m_pidlCurrent))
        return false;
    if ((m_nOptions & __OPT_WATCH) != 0 && CanWatchFolder())
    {
        WatchStop();
        const CString strPath = m_pidlCurrent.GetPath();
        m_csWatchPath.Lock();
        m_strWatchPath = strPath.GetString();
        m_csWatchPath.Unlock();
        WatchStart(true, false);
    }
    if (const HWND hWndParent = ::GetParent(m_hWnd))
        ::SendMessageA(hWndParent, g_nMsgShellLocationChanged, reinterpret_cast<WPARAM>(this), 0);
    return true;
}

void CExtShellListCtrl::ForgetFillTables()
{
    m_mapFolderFiles.clear();
    m_bFolderFilesRead = false;
    m_mapTypeNames.clear();
}

const WIN32_FIND_DATAA* CExtShellListCtrl::FindFolderFile(const CString& strPath)
{
    if (!m_bFolderFilesRead)
    {
        m_bFolderFilesRead = true;
        CString strFolder = m_pidlCurrent.GetPath();
        if (!strFolder.IsEmpty())
        {
            if (strFolder[strFolder.GetLength() - 1] != '\\')
                strFolder += '\\';
            WIN32_FIND_DATAA data;
            const HANDLE hFind = ::FindFirstFileA(strFolder + "*", &data);
            if (hFind != INVALID_HANDLE_VALUE)
            {
                do
                    if (std::strcmp(data.cFileName, ".") != 0 && std::strcmp(data.cFileName, "..") != 0)
                        m_mapFolderFiles.emplace(ListPathKey(strFolder + data.cFileName), data);
                while (::FindNextFileA(hFind, &data));
                ::FindClose(hFind);
            }
        }
    }
    const auto it = m_mapFolderFiles.find(ListPathKey(strPath));
    return it != m_mapFolderFiles.end() ? &it->second : nullptr;
}

int CExtShellListCtrl::LookUpRowByRelativeId(LPCITEMIDLIST pidlRelative)
{
    BuildRowLookUp();
    const auto it = m_mapRowLookUp.find(ListRelativeIdKey(pidlRelative));
    return it != m_mapRowLookUp.end() ? it->second : -1;
}

int CExtShellListCtrl::LookUpRowByName(IShellFolder* pFolder, LPCITEMIDLIST pidlRelative)
{
    BuildRowNames();
    // The row shows one of the two names the fill gives an item.
    CString strLong = ListDisplayNameOf(pFolder, pidlRelative, kLongNameFlags);
    const int nSlash = strLong.ReverseFind('\\');
    if (nSlash >= 0)
        strLong = strLong.Mid(nSlash + 1);
    for (CString strName : {ListDisplayNameOf(pFolder, pidlRelative, kShortNameFlags), strLong})
    {
        strName.MakeLower();
        const auto range = m_mapRowNames.equal_range(std::string(strName));
        for (auto it = range.first; it != range.second; ++it)
        {
            const CExtShellItemData* pData = GetItemRecord(it->second);
            if (pData != nullptr && pData->m_pidl.GetPtr() != nullptr &&
                HRESULT_CODE(pFolder->CompareIDs(0, pData->m_pidl.GetLastItemId(), pidlRelative)) == 0)
                return it->second;
        }
    }
    return -1;
}

void CExtShellListCtrl::BuildRowLookUp()
{
    if (m_bRowLookUpValid)
        return;
    m_mapRowLookUp.clear();
    m_mapRowNames.clear();
    m_bRowNamesValid = false;
    const int nCount = GetItemCount();
    m_mapRowLookUp.reserve(static_cast<size_t>(nCount));
    for (int i = 0; i < nCount; ++i)
    {
        const CExtShellItemData* pData = GetItemRecord(i);
        if (pData == nullptr || pData->m_dwEntryKind != __ENTRY_ITEM || pData->m_pidl.GetPtr() == nullptr)
            continue;
        m_mapRowLookUp.emplace(ListRelativeIdKey(pData->m_pidl.GetLastItemId()), i);
    }
    m_bRowLookUpValid = true;
}

void CExtShellListCtrl::BuildRowNames()
{
    BuildRowLookUp();
    if (m_bRowNamesValid)
        return;
    // Read only when an item's id changed: an unchanged folder's update
    // never reads the rows' texts.
    m_mapRowNames.clear();
    for (const auto& entry : m_mapRowLookUp)
    {
        CString strText = GetItemText(entry.second, 0);
        strText.MakeLower();
        m_mapRowNames.emplace(std::string(strText), entry.second);
    }
    m_bRowNamesValid = true;
}

bool CExtShellListCtrl::FillFromEnumerator(IEnumIDList* pEnum, IShellFolder* pFolderRef, IShellFolder* pFolder,
                                           int& nRow, bool bSpecialRoot, bool bUpdate, bool bSkipFolders,
                                           bool bSkipNonFolders)
{
    const bool bLookUp = bSpecialRoot || bUpdate;
    CExtPIDL pidlDrives, pidlNetwork;
    const bool bRootFilter = (m_dwAllowedAttributes & (SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR)) ==
                                 (SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR) &&
                             (m_nRootFilter & 0x01) != 0;
    bool bInDrives = false, bInNetwork = false;
    if (bRootFilter)
    {
        bInDrives = ListSpecialFolder(m_hWnd, CSIDL_DRIVES, pidlDrives) && pidlDrives.IsEqual(m_pidlCurrent);
        bInNetwork = ListSpecialFolder(m_hWnd, CSIDL_NETWORK, pidlNetwork) && pidlNetwork.IsEqual(m_pidlCurrent);
    }
    LPITEMIDLIST pidlItem = nullptr;
    ULONG nFetched = 0;
    while (pEnum != nullptr && pEnum->Next(1, &pidlItem, &nFetched) == S_OK && pidlItem != nullptr)
    {
        int nFound = -1;
        bool bSameId = false;
        if (bLookUp)
        {
            nFound = LookUpRowByRelativeId(pidlItem);
            bSameId = nFound >= 0;
            // A changed id (a file written to) is looked for by name, then
            // confirmed by the folder: a search through every row would make
            // each new file of a large folder cost a comparison per row.
            if (nFound < 0 && bUpdate && !bSpecialRoot && pFolder != nullptr)
                nFound = LookUpRowByName(pFolder, pidlItem);
            else if (nFound < 0)
                nFound = FindItemByPIDL(pidlItem, true, -1);
            if (nFound >= 0 && m_bMarkSeen)
                m_setSeen.insert(GetItemRecord(nFound));
        }
        CExtPIDL pidlAbsolute(m_pidlCurrent.GetPtr(), pidlItem);
        const DWORD dwAttributes = ListAttributesOf(pFolder, pidlItem, pidlAbsolute, kListRowAttributes);
        bool bSkip = false, bShown = true;
        if ((dwAttributes & SFGAO_FILESYSTEM) != 0 && (dwAttributes & SFGAO_FOLDER) == 0 &&
            pidlAbsolute.GetPtr() != nullptr && !PidlIsEmpty(pidlAbsolute) && !m_listMasks.IsEmpty() &&
            !MatchesMasks(pidlAbsolute))
            bSkip = true;
        if (!bSkip && !bSpecialRoot)
        {
            if (pidlAbsolute.GetPtr() != nullptr && !PidlIsEmpty(pidlAbsolute) &&
                ((dwAttributes & m_dwRequiredAttributes) != m_dwRequiredAttributes ||
                 (dwAttributes & m_dwExcludedAttributes) != 0 || (dwAttributes & m_dwAllowedAttributes) == 0))
                bShown = false;
            if ((bSkipFolders && (dwAttributes & SFGAO_FOLDER) != 0) ||
                (bSkipNonFolders && (dwAttributes & SFGAO_FOLDER) == 0))
                bSkip = true;
        }
        if (!bSkip && bShown && bRootFilter)
        {
            if (bInDrives && pidlAbsolute.GetPath().IsEmpty())
                bShown = false;
            else if (bInNetwork && (pidlAbsolute.GetAttributesOf(SFGAO_HASSUBFOLDER) & SFGAO_HASSUBFOLDER) == 0)
                bShown = false;
        }
        if (bSkip)
        {
            ::CoTaskMemFree(pidlItem);
            pidlItem = nullptr;
            continue;
        }
        if (!bShown)
        {
            if (nFound >= 0)
            {
                DeleteItem(nFound);
                m_bRowLookUpValid = false;
            }
            ::CoTaskMemFree(pidlItem);
            pidlItem = nullptr;
            continue;
        }
        CExtShellItemData* pData = nullptr;
        if (bLookUp && nFound >= 0)
            pData = GetItemRecord(nFound);
        // An update leaves the row of an item whose relative id (its bytes)
        // and attributes did not change as it is: no name, icon or file
        // look-up again.
        if (bUpdate && bSameId && pData != nullptr && pData->m_dwAttributes == dwAttributes)
        {
            ::CoTaskMemFree(pidlItem);
            pidlItem = nullptr;
            continue;
        }
        const bool bInsert = pData == nullptr;
        if (bInsert)
            pData = NewRecord();
        pData->m_pidl.Assign(pidlAbsolute);
        pData->m_dwAttributes = dwAttributes;

        // PrepareItem gives the row's text.
        CString strText;
        LVITEMA lvi = {};
        lvi.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        lvi.iItem = bInsert ? nRow : nFound;
        lvi.cchTextMax = MAX_PATH;
        lvi.lParam = reinterpret_cast<LPARAM>(pData);
        PrepareItem(lvi, pidlAbsolute, pFolder, pidlItem, strText);
        lvi.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(strText));
        int nResult = -1;
        if (bInsert)
        {
            nResult = static_cast<int>(::SendMessageA(m_hWnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&lvi)));
            if (nResult >= 0)
                ++nRow;
            else
            {
                m_setRecords.erase(pData);
                delete pData;
                pData = nullptr;
            }
        }
        else if (::SendMessageA(m_hWnd, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&lvi)) != 0)
            nResult = nFound;
        if (nResult >= 0 && pData != nullptr)
        {
            if (m_bMarkSeen)
                m_setSeen.insert(pData);
            ApplyItemAttributes(nResult, dwAttributes);
            CString strPath = ListPathOf(pFolder, pidlItem, pData->m_pidl, dwAttributes);
            auto* pListData = static_cast<CExtShellListItemData*>(pData);
            // A full fill reads the folder's file data in one pass; an update
            // (few rows) and a file the pass missed ask for the one file.
            const WIN32_FIND_DATAA* pFound = (!bUpdate && !strPath.IsEmpty()) ? FindFolderFile(strPath) : nullptr;
            CFileFind finder;
            bool bFound = pFound != nullptr;
            if (pFound != nullptr)
                pListData->SetFileData(*pFound);
            else if (!strPath.IsEmpty() && finder.FindFile(strPath))
            {
                finder.FindNextFile();
                bFound = true;
                pListData->SetFileData(&finder);
            }
            else
            {
                strPath.Empty();
                pListData->SetFileData(nullptr);
            }
            UpdateItemColumns(nResult, pData, strPath.IsEmpty() ? nullptr : static_cast<LPCSTR>(strPath),
                              (bFound && pFound == nullptr) ? &finder : nullptr);
        }
        ::CoTaskMemFree(pidlItem);
        pidlItem = nullptr;
    }
    if (pFolderRef != nullptr)
        pFolderRef->Release();
    return true;
}

bool CExtShellListCtrl::PrepareItem(LVITEMA& lvi, LPCITEMIDLIST pidlAbsolute, IShellFolder* pFolder,
                                    LPCITEMIDLIST pidlRelative, CString& strText)
{
    CExtPIDL pidlItem(pidlAbsolute);
    const DWORD dwAttributes = ListAttributesOf(pFolder, pidlRelative, pidlItem,
                                                SFGAO_FOLDER | SFGAO_REMOVABLE | SFGAO_LINK | SFGAO_FILESYSTEM);
    if ((lvi.mask & LVIF_TEXT) != 0)
    {
        bool bLong = (m_nOptions & __OPT_SHOW_EXTENSIONS) != 0 && (dwAttributes & SFGAO_FOLDER) == 0;
        if (bLong)
        {
            // Asked once a fill (the recycle bin's short names are its own).
            if ((m_nState & __STATE_FILLING) == 0 || m_nInBitBucket < 0)
            {
                CExtPIDL pidlBin;
                m_nInBitBucket =
                    ListSpecialFolder(m_hWnd, CSIDL_BITBUCKET, pidlBin) && pidlBin.IsEqual(m_pidlCurrent) ? 1 : 0;
            }
            if (m_nInBitBucket == 1)
                bLong = false;
        }
        CString strName;
        if (bLong)
        {
            strName = ListDisplayNameOf(pFolder, pidlRelative, kLongNameFlags);
            if (ListIsNamespaceId(strName))
                bLong = false;
            else
            {
                const int nSlash = strName.ReverseFind('\\');
                if (nSlash >= 0)
                    strName = strName.Mid(nSlash + 1);
            }
        }
        if (!bLong)
            strName = ListDisplayNameOf(pFolder, pidlRelative, kShortNameFlags);
        strText = strName;
    }
    if ((lvi.mask & LVIF_IMAGE) != 0)
    {
        lvi.iImage = ListSystemIconIndex(
            pidlAbsolute, (dwAttributes & SFGAO_LINK) != 0 ? kSmallIconFlags | SHGFI_LINKOVERLAY : kSmallIconFlags);
    }
    SHDESCRIPTIONID desc = {};
    if (FAILED(CExtServices::Get<CExtShellPlatform>().GetDataFromIDList(pFolder, pidlRelative, SHGDFIL_DESCRIPTIONID,
                                                                        &desc, sizeof(desc))))
        return true;
    switch (desc.dwDescriptionId)
    {
    case SHDID_COMPUTER_DRIVE35:
    case SHDID_COMPUTER_DRIVE525:
    case SHDID_COMPUTER_REMOVABLE:
    case SHDID_COMPUTER_NETDRIVE:
    case SHDID_COMPUTER_CDROM:
    case SHDID_NET_DOMAIN:
    case SHDID_NET_SERVER:
    case SHDID_NET_SHARE:
    case SHDID_NET_RESTOFNET:
    case SHDID_NET_OTHER:
        return false;
    default:
        return true;
    }
}

void CExtShellListCtrl::ApplyItemAttributes(int nRow, DWORD dwAttributes)
{
    UINT nOverlay = 0;
    if ((dwAttributes & SFGAO_LINK) != 0)
        nOverlay = 2;
    else if ((dwAttributes & SFGAO_SHARE) != 0)
        nOverlay = 1;
    const UINT nState = ((dwAttributes & SFGAO_GHOSTED) != 0 ? LVIS_CUT : 0) | INDEXTOOVERLAYMASK(nOverlay);
    SetItemState(nRow, nState, LVIS_CUT | LVIS_OVERLAYMASK);
}

void CExtShellListCtrl::AddParentEntry(LPCITEMIDLIST pidl, bool bDesktopForm)
{
    CExtPIDL pidlTarget;
    if (bDesktopForm)
        pidlTarget.Assign(pidl);
    else
    {
        LPITEMIDLIST pidlParent = nullptr;
        if (PidlCopyParent(pidl, &pidlParent) < 0 || pidlParent == nullptr)
            return;
        pidlTarget.Attach(pidlParent);
    }
    CExtShellItemData* pData = NewRecord();
    pData->m_dwEntryKind = bDesktopForm ? __ENTRY_DESKTOP : __ENTRY_PARENT;
    pData->m_pidl.Assign(pidlTarget);
    LVITEMA lvi = {};
    lvi.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    lvi.iItem = (!bDesktopForm && (m_nOptions & __OPT_DESKTOP_ENTRY) != 0) ? 1 : 0;
    lvi.pszText = const_cast<LPSTR>(bDesktopForm ? "\\" : "..");
    lvi.iImage = ListSystemIconIndex(pidlTarget);
    lvi.lParam = reinterpret_cast<LPARAM>(pData);
    if (::SendMessageA(m_hWnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&lvi)) < 0)
    {
        m_setRecords.erase(pData);
        delete pData;
    }
}

void CExtShellListCtrl::AddRootEntry()
{
    AddParentEntry(CExtShellBase::GetDesktopPidl(), true);
}

void CExtShellListCtrl::RemoveVanishedItems()
{
    if (m_hWnd == nullptr)
        return;
    int nFixed = 0;
    if ((m_nOptions & __OPT_PARENT_ENTRY) != 0)
        ++nFixed;
    if ((m_nOptions & __OPT_DESKTOP_ENTRY) != 0)
        ++nFixed;
    for (int i = GetItemCount() - 1; i >= nFixed; --i)
    {
        const CExtShellItemData* pData = GetItemRecord(i);
        if (pData == nullptr)
            continue;
        const CString strPath = pData->m_pidl.GetPath();
        if (!PathParsesAsShellItem(strPath, m_hWnd))
            DeleteItem(i);
    }
    m_bRowLookUpValid = false;
}

void CExtShellListCtrl::RemoveUnseenRows()
{
    for (int i = GetItemCount() - 1; i >= 0; --i)
    {
        const CExtShellItemData* pData = GetItemRecord(i);
        if (pData != nullptr && pData->m_dwEntryKind == __ENTRY_ITEM && m_setSeen.count(pData) == 0)
            DeleteItem(i);
    }
    m_bRowLookUpValid = false;
}

bool CExtShellListCtrl::IsPIDLAccessible(LPCITEMIDLIST pidl) const
{
    if (pidl == nullptr)
        return false;
    const CString strPath = CExtPIDL(pidl).GetPath();
    if (strPath.IsEmpty())
        return true;
    return PathParsesAsShellItem(strPath, m_hWnd);
}

bool CExtShellListCtrl::CanWatchFolder()
{
    return CExtPIDL::CanPathBeWatched(m_pidlCurrent.GetPath());
}

// ---- rows and navigation ---------------------------------------------------------------------------

int CExtShellListCtrl::FindItemByPIDL(LPCITEMIDLIST pidl, bool bRelative, int nAfter)
{
    if (m_hWnd == nullptr || pidl == nullptr)
        return -1;
    const int nCount = GetItemCount();
    if (nCount == 0 || (bRelative && m_pidlCurrent.GetPtr() == nullptr))
        return -1;
    CExtPIDL pidlWanted;
    if (bRelative)
        pidlWanted.Combine(m_pidlCurrent, pidl);
    else
        pidlWanted.Assign(pidl);
    for (int i = nAfter < 0 ? 0 : nAfter + 1; i < nCount; ++i)
    {
        const CExtShellItemData* pData = GetItemRecord(i);
        if (pData != nullptr && pData->m_pidl.GetPtr() != nullptr && pidlWanted.IsEqual(pData->m_pidl))
            return i;
    }
    return -1;
}

bool CExtShellListCtrl::FocusPIDL(LPCITEMIDLIST pidl)
{
    if (pidl == nullptr)
        pidl = CExtShellBase::GetDesktopPidl();
    if (m_pidlCurrent.GetPtr() != nullptr && m_pidlCurrent.IsEqual(pidl))
        return true;
    return FillFromPIDL(pidl, true, nullptr);
}

void CExtShellListCtrl::DelayFocusPIDL(LPCITEMIDLIST pidl)
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    // The latest request wins: one for the folder shown drops a request
    // still waiting, and one equal to the request waiting is posted already.
    if (pidl != nullptr && m_pidlCurrent.GetPtr() != nullptr && m_pidlCurrent.IsEqual(pidl))
    {
        m_pidlDelayedFocus.Empty();
        return;
    }
    if (pidl != nullptr && m_pidlDelayedFocus.GetPtr() != nullptr && m_pidlDelayedFocus.IsEqual(pidl))
        return;
    MSG msg;
    while (::PeekMessageA(&msg, m_hWnd, CExtShellBase::g_nMsgDelayFocusPIDL, CExtShellBase::g_nMsgDelayFocusPIDL,
                          PM_REMOVE))
    {}
    if (pidl != nullptr)
        m_pidlDelayedFocus.Assign(CExtPIDL(pidl));
    else
        m_pidlDelayedFocus.Empty();
    ::PostMessageA(m_hWnd, CExtShellBase::g_nMsgDelayFocusPIDL, 0, 0);
}

bool CExtShellListCtrl::RefreshCurrentFolder()
{
    return FillFromPIDL(m_pidlCurrent, true, nullptr);
}

void CExtShellListCtrl::OpenFolderItem(LPCITEMIDLIST pidl)
{
    const int nFocused = GetFocusedItem();
    if (nFocused < 0 || GetItemRecord(nFocused) == nullptr)
        return;
    m_pidlPrevious = m_pidlCurrent;
    // The list may be one of the rows' own records: a copy outlives them.
    CExtPIDL pidlTarget(pidl);
    FillFromPIDL(pidlTarget, true, nullptr);
    SelectPreviousFolderItem();
}

void CExtShellListCtrl::SelectPreviousFolderItem()
{
    int nFocused = GetFocusedItem();
    if (nFocused == 0 && (m_nOptions & __OPT_DESKTOP_ENTRY) != 0)
    {
        SetItemState(0, 0, LVIS_FOCUSED | LVIS_SELECTED);
        nFocused = GetFocusedItem();
    }
    int nTarget = FindItemByPIDL(m_pidlPrevious, false, (m_nOptions & __OPT_DESKTOP_ENTRY) != 0 ? -1 : 0);
    const int nCount = GetItemCount();
    if (nTarget < 0 && nCount > 0)
        nTarget = 0;
    if (nTarget >= 0 && nTarget != nFocused)
        SetItemState(nTarget, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    for (int i = 0; i < nCount; ++i)
        if (i != nTarget && (GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0)
            SetItemState(i, 0, LVIS_SELECTED);
}

LRESULT CExtShellListCtrl::OnUpdateItemContent(WPARAM, LPARAM)
{
    MSG msg;
    if (::PeekMessageA(&msg, m_hWnd, CExtShellBase::g_nMsgUpdateItemContent, CExtShellBase::g_nMsgUpdateItemContent,
                       PM_NOREMOVE))
    {
        while (::PeekMessageA(&msg, m_hWnd, CExtShellBase::g_nMsgUpdateItemContent,
                              CExtShellBase::g_nMsgUpdateItemContent, PM_REMOVE))
        {}
        ::PostMessageA(m_hWnd, CExtShellBase::g_nMsgUpdateItemContent, 0, 0);
        return 0;
    }
    FillFromPIDL(m_pidlCurrent, false, nullptr);
    return 0;
}

// ---- the themed scroll bars ------------------------------------------------------------------------

int CExtNCSB<CExtShellListCtrl>::GetScrollUnit(bool bHorz)
{
    const HWND hWnd = GetSafeHwnd();
    const DWORD dwView = static_cast<DWORD>(::GetWindowLong(hWnd, GWL_STYLE)) & LVS_TYPEMASK;
    const int nTop = static_cast<int>(::SendMessageA(hWnd, LVM_GETTOPINDEX, 0, 0));
    RECT rc = {};
    rc.left = LVIR_BOUNDS;
    const bool bHasTop =
        nTop >= 0 && nTop < static_cast<int>(::SendMessageA(hWnd, LVM_GETITEMCOUNT, 0, 0)) &&
        ::SendMessageA(hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(nTop), reinterpret_cast<LPARAM>(&rc)) != 0;
    // The list view of this platform takes LVM_SCROLL's horizontal amount
    // in whole columns in the list view: one unit is one column there.
    if (bHorz)
        return 1;
    if (dwView != LVS_REPORT)
        return 1;
    if (bHasTop && rc.bottom > rc.top)
        return static_cast<int>(rc.bottom - rc.top);
    CClientDC dc(this);
    CFont* pFont = GetFont();
    CFont* pOldFont = pFont != nullptr ? dc.SelectObject(pFont) : nullptr;
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(dc.GetSafeHdc(), &tm);
    if (pOldFont != nullptr)
        dc.SelectObject(pOldFont);
    return static_cast<int>(tm.tmHeight + tm.tmExternalLeading + 1);
}

LRESULT CExtNCSB<CExtShellListCtrl>::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_HSCROLL && message != WM_VSCROLL)
        return CExtNCSB_Impl<CExtShellListCtrl>::WindowProc(message, wParam, lParam);
    const bool bHorz = message == WM_HSCROLL;
    const int nCode = LOWORD(wParam);
    switch (nCode)
    {
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
    {
        const int nUnit = GetScrollUnit(bHorz);
        const int nPos = static_cast<short>(HIWORD(wParam));
        const int nDelta = (nPos - GetScrollPos(bHorz ? SB_HORZ : SB_VERT)) * nUnit;
        if (nDelta != 0)
            ::SendMessageA(m_hWnd, LVM_SCROLL, bHorz ? static_cast<WPARAM>(nDelta) : 0,
                           bHorz ? 0 : static_cast<LPARAM>(nDelta));
        return 0;
    }
    case SB_LINEUP:
    case SB_LINEDOWN:
    case SB_PAGEUP:
    case SB_PAGEDOWN:
    {
        // One unit, or one client extent, through the list view's own
        // scrolling.
        int nDelta = GetScrollUnit(bHorz);
        if (nCode == SB_PAGEUP || nCode == SB_PAGEDOWN)
        {
            RECT rcClient = {};
            ::GetClientRect(m_hWnd, &rcClient);
            int nExtent = bHorz ? rcClient.right : rcClient.bottom;
            if (bHorz && (::GetWindowLong(m_hWnd, GWL_STYLE) & LVS_TYPEMASK) == LVS_LIST)
            {
                // Columns: as many as the client area shows whole.
                RECT rcItem = {};
                rcItem.left = LVIR_BOUNDS;
                const int nTop = static_cast<int>(::SendMessageA(m_hWnd, LVM_GETTOPINDEX, 0, 0));
                const int nWidth = ::SendMessageA(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(std::max(0, nTop)),
                                                  reinterpret_cast<LPARAM>(&rcItem)) != 0
                                       ? static_cast<int>(rcItem.right - rcItem.left)
                                       : 0;
                nExtent = nWidth > 0 ? nExtent / nWidth : 1;
            }
            if (!bHorz && (::GetWindowLong(m_hWnd, GWL_STYLE) & LVS_TYPEMASK) == LVS_REPORT)
            {
                // The rows under the header, in whole rows.
                RECT rcHeader = {};
                if (const HWND hWndHeader = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, LVM_GETHEADER, 0, 0)))
                    if (::IsWindowVisible(hWndHeader))
                        ::GetWindowRect(hWndHeader, &rcHeader);
                nExtent -= rcHeader.bottom - rcHeader.top;
                nExtent = std::max(nDelta, nExtent / std::max(1, nDelta) * nDelta);
            }
            nDelta = std::max(1, nExtent);
        }
        if (nCode == SB_LINEUP || nCode == SB_PAGEUP)
            nDelta = -nDelta;
        ::SendMessageA(m_hWnd, LVM_SCROLL, bHorz ? static_cast<WPARAM>(nDelta) : 0,
                       bHorz ? 0 : static_cast<LPARAM>(nDelta));
        return 0;
    }
    case SB_TOP:
    case SB_BOTTOM:
    case SB_ENDSCROLL:
        return 0;
    default:
        return CExtNCSB_Impl<CExtShellListCtrl>::WindowProc(message, wParam, lParam);
    }
}
